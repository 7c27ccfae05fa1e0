-- Demo examination record of order 1015 (registered today): results with every mark, diagnoses of two
-- departments (one disease by both), two hazards (one removed), past diseases, symptoms and the other
-- history; the smoking and drinking kinds.
INSERT INTO fz_ch_zdcheck_other_ys_type (item_type_id, item_type, py, input_id, order_id) VALUES ('0', '不吸烟', 'BXY', '0', 1);
INSERT INTO fz_ch_zdcheck_other_ys_type (item_type_id, item_type, py, input_id, order_id) VALUES ('1', '吸烟', 'XY', '1', 2);
INSERT INTO fz_ch_zdcheck_other_ys_type (item_type_id, item_type, py, input_id, order_id) VALUES ('2', '已戒烟', 'YJY', '2', 3);
INSERT INTO fz_ch_zdcheck_other_js_type (item_type_id, item_type, py, input_id, order_id) VALUES ('0', '不饮酒', 'BYJ', '0', 1);
INSERT INTO fz_ch_zdcheck_other_js_type (item_type_id, item_type, py, input_id, order_id) VALUES ('1', '饮酒', 'YJ', '1', 2);
INSERT INTO fz_ch_zdcheck_other_js_type (item_type_id, item_type, py, input_id, order_id) VALUES ('2', '已戒酒', 'YJJ', '2', 3);

UPDATE fz_med_out SET recipe_source = '1' WHERE out_id = '1015';
INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time,
                              Check_ZJ, Check_JY, Check_Over, CheckValue_id, CheckValue_Caption, Check_oper_id, Check_oper,
                              Check_JY1, Ask_oper_id, Ask_oper)
VALUES ('1', '1015', '10000004', '前台', '6385', '系统管理员', NOW_TEXT,
        '1、血压偏高。2、心率偏慢。3、血糖偏低。', '1、低盐饮食，定期复查血压。2、复查心电图。', '0', '02', '基本健康',
        '6385', '系统管理员', '高血压病史五年，服药控制。', '6385', '系统管理员');
UPDATE fz_ch_CheckTable_Max_Id SET MAX_id = 1 WHERE MAX_id < 1;

INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('1', '1015', '10000001', '', '', '172', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('1', '1015', '10000002', '', '', '80', '偏胖', '1', '1');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('1', '1015', '10000003', '139', '90', '152', '', '1', '2');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('1', '1015', '10000004', '89', '60', '86', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('1', '1015', '10000005', '100', '60', '52', '', '1', '3');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('1', '1015', '10000006', '160', '120', '', '', '2', NULL);
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('1', '1015', '10000007', '10', '4', '', '', '0', NULL);
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('1', '1015', '10000008', '6.1', '3.9', '3.2', '', '1', '3');

INSERT INTO fz_ch_CheckKsTable (Check_id, out_id, Check_office_id, Check_oper_id, Check_oper, Check_ZJ)
VALUES ('1', '1015', '10000001', '6385', '系统管理员', '血压偏高，心率偏慢。');
INSERT INTO fz_ch_CheckKsTable (Check_id, out_id, Check_office_id, Check_oper_id, Check_oper, Check_ZJ)
VALUES ('1', '1015', '10000002', '6385', '系统管理员', '血压偏高。');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('1', '1015', '10000001', '10000001');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('1', '1015', '10000001', '10000002');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('1', '1015', '10000002', '10000001');

INSERT INTO fz_ch_checktable_ask_hazardous_ledger (out_id, Check_id, item_id, item_name, reg_oper_id, reg_oper, reg_date, log_out)
VALUES ('1015', '1', '01', '粉尘', '6385', '系统管理员', NOW_TEXT, 0);
INSERT INTO fz_ch_checktable_ask_hazardous_ledger (out_id, Check_id, item_id, item_name, reg_oper_id, reg_oper, reg_date, log_out)
VALUES ('1015', '1', '02', '噪声', '6385', '系统管理员', NOW_TEXT, 1);

INSERT INTO fz_ch_checktable_ask_bz_ledger (out_id, Check_id, item_id, item_name, Check_Date, Check_Unit, check_QY, reg_oper_id, reg_oper, reg_date)
VALUES ('1015', '1', '10000001', '高血压', '2021-05-01', '市第一人民医院', 2, '6385', '系统管理员', NOW_TEXT);
INSERT INTO fz_ch_checktable_ask_bz_ledger (out_id, Check_id, item_id, item_name, Check_Date, Check_Unit, check_QY, reg_oper_id, reg_oper, reg_date)
VALUES ('1015', '1', '10000003', '脂肪肝', '2023-09-01', '市第二人民医院', 1, '6385', '系统管理员', NOW_TEXT);
INSERT INTO fz_ch_checktable_ask_status_ledger (out_id, Check_id, item_id, item_name, Status_Date, Remarks, reg_oper_id, reg_oper, reg_date)
VALUES ('1015', '1', '01', '头晕', '2026-01-10', '晨起明显', '6385', '系统管理员', NOW_TEXT);
INSERT INTO fz_ch_checktable_ask_status_ledger (out_id, Check_id, item_id, item_name, Status_Date, Remarks, reg_oper_id, reg_oper, reg_date)
VALUES ('1015', '1', '02', '乏力', '2026-02-01', '', '6385', '系统管理员', NOW_TEXT);

INSERT INTO fz_ch_checktable_ask_other_ledger (out_id, Check_id, reg_oper_id, reg_oper, reg_date, item_value_yj_cc,
                                               item_value_yj_jq, item_value_yj_zq, item_value_yj_tj, item_value_sy_zns,
                                               item_value_sy_lc, item_value_sy_zc, item_value_sy_sc, item_value_sy_yc,
                                               item_value_ys, item_value_ys_d, item_value_ys_y, item_value_js,
                                               item_value_js_d, item_value_js_y)
VALUES ('1015', '1', '6385', '系统管理员', NOW_TEXT, 0, 0, 0, 0, 1, 0, 0, 0, 0, '1', 10, 20, '1', 2, 30);
