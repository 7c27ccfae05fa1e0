-- Demo for the examination report: order 2603 of the archive's 张勇, its record with results saved by two
-- departments (内科 and 检验科, each with its doctor, summary and diagnoses), one line left unexamined, and
-- the chief summary and advice, so the report previews at once; the record is not submitted yet.
INSERT INTO fz_med_out (out_id, Info_id, bar_id, recipe_type, Client_id, Client_Name, Buyer, payout_office_id, payout_office,
                        payout_oper_id, payout_oper, payout_time, check_time, remark, tot_count, buy_price_tot,
                        trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id, CheckSex,
                        check_marital_id, check_marital, NL, Gzdw, Tel, MoveTel, recipe_source)
VALUES ('2603', '3', 'TJ2603', '02', '02', '市实验中学', '张勇', '10000004', '前台', '6385', '系统管理员',
        DAY_TEXT(-3) || ' 08:10:00', DAY_TEXT(-3), '', 4, 0, 0, 55, 55, '0', '男', '1', '已婚', 45, '市实验中学',
        '0571-8800123', '13900000003', '1');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, retail_price, gathering_price, in_unit, in_num)
VALUES ('2603', '10000001', '一般检查', 5, 5, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, retail_price, gathering_price, in_unit, in_num)
VALUES ('2603', '10000002', '血压', 5, 5, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, retail_price, gathering_price, in_unit, in_num)
VALUES ('2603', '10000003', '心电图', 15, 15, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, retail_price, gathering_price, in_unit, in_num)
VALUES ('2603', '10000006', '血常规', 30, 30, '次', 1);

INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time,
                              Check_ZJ, Check_JY, Check_Over, CheckValue_id, CheckValue_Caption, Check_oper_id, Check_oper,
                              Check_JY1, Ask_oper_id, Ask_oper)
VALUES ('2', '2603', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-3) || ' 16:30:00',
        '★内科:
收缩压:152【血压偏高】
心率:58【心率偏慢】
★检验科:
血红蛋白:115【偏低】',
        '【　高血压　】
低盐饮食，规律服药，定期监测血压。
【　窦性心动过缓　】
如无不适可观察，必要时心内科就诊。
【　贫血　】
查明原因，补充铁剂，血液科就诊。',
        '0', '02', '基本健康', '1001', '张医生', '', '6385', '系统管理员');
UPDATE fz_ch_CheckTable_Max_Id SET MAX_id = 2 WHERE MAX_id < 2;

INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('2', '2603', '10000001', '', '', '172', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('2', '2603', '10000002', '', '', '80', '偏胖', '1', '1');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('2', '2603', '10000003', '139.', '90.', '152', '血压偏高', '1', '2');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('2', '2603', '10000004', '89.', '60.', '86', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('2', '2603', '10000005', '100.', '60.', '58', '心率偏慢', '1', '3');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('2', '2603', '10000006', '160.', '120.', '115', '偏低', '1', '3');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('2', '2603', '10000007', '10.', '4.', '6.2', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('2', '2603', '10000009', '4.', '', '', '', '0', '0');

INSERT INTO fz_ch_CheckKsTable (Check_id, out_id, Check_office_id, Check_oper_id, Check_oper, Check_time, payout_office_id,
                                payout_office, payout_oper_id, payout_oper, payout_time, Check_ZJ)
VALUES ('2', '2603', '10000001', '1001', '张医生', DAY_TEXT(-3) || ' 10:30:00', '10000001', '内科', '1001', '张医生',
        DAY_TEXT(-3) || ' 10:30:00', '收缩压:152【血压偏高】
心率:58【心率偏慢】');
INSERT INTO fz_ch_CheckKsTable (Check_id, out_id, Check_office_id, Check_oper_id, Check_oper, Check_time, payout_office_id,
                                payout_office, payout_oper_id, payout_oper, payout_time, Check_ZJ)
VALUES ('2', '2603', '10000003', '1002', '李护士', DAY_TEXT(-3) || ' 11:15:00', '10000003', '检验科', '1002', '李护士',
        DAY_TEXT(-3) || ' 11:15:00', '血红蛋白:115【偏低】');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id, reg_office, reg_oper, reg_date)
VALUES ('2', '2603', '10000001', '10000001', '10000001', '张医生', DAY_TEXT(-3) || ' 10:30:00');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id, reg_office, reg_oper, reg_date)
VALUES ('2', '2603', '10000001', '10000002', '10000001', '张医生', DAY_TEXT(-3) || ' 10:30:00');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id, reg_office, reg_oper, reg_date)
VALUES ('2', '2603', '10000003', '10000008', '10000003', '李护士', DAY_TEXT(-3) || ' 11:15:00');
