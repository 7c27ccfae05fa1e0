-- Demo for result entry: a man's order with a bar code and a woman's order, neither opened yet; an item only
-- for married women (the woman is single, so she does not get it); one device value for the man's heart rate;
-- the conclusions, symptoms and hazards the pages choose from.
INSERT INTO fz_ch_CheckItem (class_id, item_id, item_code, item_name, User_Id, custom_id, py, poison_id, poison_name,
                             item_office, item_type_id, item_spec, retail_unit, value_max_M, value_min_M, value_max_W,
                             value_min_W, max_info, min_info, small_unit, check_gender_id, check_marital_id,
                             check_marital, Log_out, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10003', '10000011', '', '妇科检查', 11, 'FKJC', 'FKJC', '', '', '10000002', '10000014', '未见异常', '', '', '',
        '', '', '', '', '', '1', '1', '已婚', 1, '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');

INSERT INTO fz_med_out (out_id, Info_id, bar_id, recipe_type, Client_id, Client_Name, Buyer, payout_office_id, payout_office,
                        payout_oper_id, payout_oper, payout_time, check_time, remark, tot_count, buy_price_tot,
                        trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id, CheckSex,
                        check_marital_id, check_marital, NL, recipe_source)
VALUES ('2601', '31', 'TJ2601', '02', '01', '市第一机械厂', '李强', '10000004', '前台', '6385', '系统管理员',
        DAY_TEXT(-1) || ' 08:00:00', DAY_TEXT(-1), '复查', 4, 0, 0, 55, 55, '0', '男', '1', '已婚', 45, '0');
INSERT INTO fz_med_out (out_id, Info_id, bar_id, recipe_type, Client_id, Client_Name, Buyer, payout_office_id, payout_office,
                        payout_oper_id, payout_oper, payout_time, check_time, remark, tot_count, buy_price_tot,
                        trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id, CheckSex,
                        check_marital_id, check_marital, NL, recipe_source)
VALUES ('2602', '32', '', '02', '01', '市第一机械厂', '赵丽', '10000004', '前台', '6385', '系统管理员',
        DAY_TEXT(-1) || ' 08:05:00', DAY_TEXT(-1), '', 3, 0, 0, 85, 85, '1', '女', '0', '未婚', 28, '0');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, retail_price, gathering_price, in_unit, in_num)
VALUES ('2601', '10000001', '一般检查', 5, 5, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, retail_price, gathering_price, in_unit, in_num)
VALUES ('2601', '10000002', '血压', 5, 5, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, retail_price, gathering_price, in_unit, in_num)
VALUES ('2601', '10000003', '心电图', 15, 15, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, retail_price, gathering_price, in_unit, in_num)
VALUES ('2601', '10000006', '血常规', 30, 30, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, retail_price, gathering_price, in_unit, in_num)
VALUES ('2602', '10000001', '一般检查', 5, 5, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, retail_price, gathering_price, in_unit, in_num)
VALUES ('2602', '10000002', '血压', 5, 5, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, retail_price, gathering_price, in_unit, in_num)
VALUES ('2602', '10000014', '腹部B超', 75, 75, '次', 1);

INSERT INTO fz_ch_Device_LoadData (Device_id, Check_id, check_Date, Check_Name, payout_oper_id, payout_oper, payout_time)
VALUES ('1', '2601', DAY_TEXT(-1), '李强', '6385', '系统管理员', DAY_TEXT(-1) || ' 09:00:00');
INSERT INTO fz_ch_Device_loadData_ledger (Device_id, Check_id, item_id, item_name, item_value, item_valueA)
VALUES ('1', '2601', '10000005', '心率', '72', '');

INSERT INTO fz_ch_checktable_checkvalue (CheckValue_id, CheckValue_Caption, py, order_id, custom_id, CheckValue_Code,
                                         Manage_Id, EditDate)
VALUES ('01', '健康', 'JK', 1, '1', 'A', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_checktable_checkvalue (CheckValue_id, CheckValue_Caption, py, order_id, custom_id, CheckValue_Code)
VALUES ('02', '基本健康', 'JBJK', 2, '2', 'B');
INSERT INTO fz_ch_zdcheck_status (item_id, item_name, py, order_id, custom_id, item_code) VALUES ('01', '头晕', 'TY', 1, '1', 'ZZ01');
INSERT INTO fz_ch_zdcheck_status (item_id, item_name, py, order_id, custom_id, item_code) VALUES ('02', '乏力', 'FL', 2, '2', 'ZZ02');
INSERT INTO fz_ch_zdcheck_hazardous (item_id, item_name, py, order_id, custom_id, item_code) VALUES ('01', '粉尘', 'FC', 1, '1', '110100');
INSERT INTO fz_ch_zdcheck_hazardous (item_id, item_name, py, order_id, custom_id, item_code) VALUES ('02', '噪声', 'ZS', 2, '2', '130100');
