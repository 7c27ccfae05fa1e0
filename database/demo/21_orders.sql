-- Demo registrations for the registration query: twenty orders of archive persons, six of them
-- registered today, each with its fee-item lines; two more client organisations; the order counter past
-- them.
INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('03', '市第二人民医院', '', '', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('0301', '市第二人民医院后勤科', '', '', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1001', '1', '10001000', '', '02', '', '01', '市第一机械厂', '王敏', '', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-58) || ' 08:10:00', DAY_TEXT(-58), '',
        2, 0, 0, 30, 27, '0', '男', '1', '已婚', 59, '市第一机械厂', '', '', '', '13900001001', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1001', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1001', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1002', '2', '10001001', '', '02', '', '0105', '市第一机械厂铸造车间', '李磊', '', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-54) || ' 09:11:00', DAY_TEXT(-54), '',
        3, 0, 0, 60, 57, '1', '女', '1', '已婚', 52, '市第一机械厂铸造车间', '', '', '', '13900001002', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1002', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1002', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1002', '1000030001', '胸部透视', NULL, NULL, '影像', 30, 30, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1003', '3', '10001002', '', '01', '', '02', '市实验中学', '张勇', '', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-50) || ' 08:12:00', DAY_TEXT(-50), '',
        4, 0, 0, 85, 79, '0', '男', '1', '已婚', 45, '市实验中学', '', '', '', '13900001003', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1003', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1003', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1003', '1000030001', '胸部透视', NULL, NULL, '影像', 30, 30, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1003', '1000040001', '心电图', NULL, NULL, '功能', 25, 22, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1004', '4', '10001003', '', '02', '', '01', '市第一机械厂', '刘娜', '', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-46) || ' 09:13:00', DAY_TEXT(-46), '',
        2, 0, 0, 30, 27, '1', '女', '1', '已婚', 38, '市第一机械厂', '', '', '', '13900001004', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1004', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1004', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1005', '5', '10001004', '', '02', '', '0105', '市第一机械厂铸造车间', '陈强', '', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-42) || ' 08:14:00', DAY_TEXT(-42), '',
        3, 0, 0, 60, 57, '0', '男', '1', '已婚', 31, '市第一机械厂铸造车间', '', '', '', '13900001005', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1005', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1005', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1005', '1000030001', '胸部透视', NULL, NULL, '影像', 30, 30, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1006', '6', '10001005', '', '01', '', '02', '市实验中学', '杨洋', '', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-38) || ' 09:15:00', DAY_TEXT(-38), '',
        4, 0, 0, 85, 79, '1', '女', '1', '已婚', 64, '市实验中学', '', '', '', '13900001006', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1006', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1006', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1006', '1000030001', '胸部透视', NULL, NULL, '影像', 30, 30, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1006', '1000040001', '心电图', NULL, NULL, '功能', 25, 22, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1007', '7', '10001006', '', '02', '', '01', '市第一机械厂', '赵芳', '', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-34) || ' 08:16:00', DAY_TEXT(-34), '',
        2, 0, 0, 30, 27, '0', '男', '1', '已婚', 57, '市第一机械厂', '', '', '', '13900001007', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1007', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1007', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1008', '8', '10001007', '', '02', '', '0105', '市第一机械厂铸造车间', '黄静', '', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-30) || ' 09:17:00', DAY_TEXT(-30), '',
        3, 0, 0, 60, 57, '1', '女', '1', '已婚', 50, '市第一机械厂铸造车间', '', '', '', '13900001008', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1008', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1008', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1008', '1000030001', '胸部透视', NULL, NULL, '影像', 30, 30, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1009', '9', '10001008', '', '01', '', '02', '市实验中学', '周军', '', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-26) || ' 08:18:00', DAY_TEXT(-26), '',
        4, 0, 0, 85, 79, '0', '男', '1', '已婚', 43, '市实验中学', '', '', '', '13900001009', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1009', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1009', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1009', '1000030001', '胸部透视', NULL, NULL, '影像', 30, 30, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1009', '1000040001', '心电图', NULL, NULL, '功能', 25, 22, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1010', '10', '10001009', '', '02', '', '01', '市第一机械厂', '吴伟', '', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-22) || ' 09:19:00', DAY_TEXT(-22), '',
        2, 0, 0, 30, 27, '1', '女', '1', '已婚', 36, '市第一机械厂', '', '', '', '13900001010', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1010', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1010', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1011', '11', '10001010', '', '02', '', '0105', '市第一机械厂铸造车间', '王敏', '', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-18) || ' 08:20:00', DAY_TEXT(-18), '',
        3, 0, 0, 60, 57, '0', '男', '1', '已婚', 29, '市第一机械厂铸造车间', '', '', '', '13900001011', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1011', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1011', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1011', '1000030001', '胸部透视', NULL, NULL, '影像', 30, 30, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1012', '12', '10001011', '', '01', '', '02', '市实验中学', '李磊', '', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-14) || ' 09:21:00', DAY_TEXT(-14), '',
        4, 0, 0, 85, 79, '1', '女', '1', '已婚', 62, '市实验中学', '', '', '', '13900001012', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1012', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1012', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1012', '1000030001', '胸部透视', NULL, NULL, '影像', 30, 30, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1012', '1000040001', '心电图', NULL, NULL, '功能', 25, 22, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1013', '13', '10001012', '', '02', '', '01', '市第一机械厂', '张勇', '', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-10) || ' 08:22:00', DAY_TEXT(-10), '',
        2, 0, 0, 30, 27, '0', '男', '1', '已婚', 55, '市第一机械厂', '', '', '', '13900001013', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1013', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1013', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1014', '14', '10001013', '', '02', '', '0105', '市第一机械厂铸造车间', '刘娜', '', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-6) || ' 09:23:00', DAY_TEXT(-6), '',
        3, 0, 0, 60, 57, '1', '女', '1', '已婚', 48, '市第一机械厂铸造车间', '', '', '', '13900001014', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1014', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1014', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1014', '1000030001', '胸部透视', NULL, NULL, '影像', 30, 30, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1015', '15', '10001014', '', '01', '', '02', '市实验中学', '陈强', '', '10000004', '前台', '6385', '系统管理员', NOW_TEXT, substr(NOW_TEXT, 1, 10), '',
        4, 0, 0, 85, 79, '0', '男', '1', '已婚', 41, '市实验中学', '', '', '', '13900001015', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1015', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1015', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1015', '1000030001', '胸部透视', NULL, NULL, '影像', 30, 30, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1015', '1000040001', '心电图', NULL, NULL, '功能', 25, 22, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1016', '16', '10001015', '', '02', '', '01', '市第一机械厂', '杨洋', '', '10000004', '前台', '6385', '系统管理员', NOW_TEXT, substr(NOW_TEXT, 1, 10), '',
        2, 0, 0, 30, 27, '1', '女', '1', '已婚', 34, '市第一机械厂', '', '', '', '13900001016', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1016', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1016', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1017', '17', '10001016', '', '02', '', '0105', '市第一机械厂铸造车间', '赵芳', '', '10000004', '前台', '6385', '系统管理员', NOW_TEXT, substr(NOW_TEXT, 1, 10), '',
        3, 0, 0, 60, 57, '0', '男', '1', '已婚', 27, '市第一机械厂铸造车间', '', '', '', '13900001017', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1017', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1017', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1017', '1000030001', '胸部透视', NULL, NULL, '影像', 30, 30, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1018', '18', '10001017', '', '01', '', '02', '市实验中学', '黄静', '', '10000004', '前台', '6385', '系统管理员', NOW_TEXT, substr(NOW_TEXT, 1, 10), '',
        4, 0, 0, 85, 79, '1', '女', '1', '已婚', 60, '市实验中学', '', '', '', '13900001018', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1018', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1018', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1018', '1000030001', '胸部透视', NULL, NULL, '影像', 30, 30, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1018', '1000040001', '心电图', NULL, NULL, '功能', 25, 22, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1019', '19', '10001018', '', '02', '', '01', '市第一机械厂', '周军', '', '10000004', '前台', '6385', '系统管理员', NOW_TEXT, substr(NOW_TEXT, 1, 10), '',
        2, 0, 0, 30, 27, '0', '男', '1', '已婚', 53, '市第一机械厂', '', '', '', '13900001019', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1019', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1019', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1020', '20', '10001019', '', '02', '', '0105', '市第一机械厂铸造车间', '吴伟', '', '10000004', '前台', '6385', '系统管理员', NOW_TEXT, substr(NOW_TEXT, 1, 10), '',
        3, 0, 0, 60, 57, '1', '女', '1', '已婚', 46, '市第一机械厂铸造车间', '', '', '', '13900001020', '', '', '');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1020', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1020', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1020', '1000030001', '胸部透视', NULL, NULL, '影像', 30, 30, '次', 1);
UPDATE fz_med_out_max_id SET MAX_id = 1020 WHERE MAX_id < 1020;
