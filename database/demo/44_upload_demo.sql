-- Demo for the examination upload: the external system's service at the local test peer (its password is
-- sealed when the demo folder is made), external codes on the first examination items, and today order
-- 1101 reviewed and not yet sent, order 1102 sent; the record of order 1015 is not reviewed.
INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout, ServerType, DataSource, PortOn, DataName,
                                ServerUserID, ServerPassword, ConnectionSource, SqlString, SqlStringLedger)
VALUES (21, '职业健康平台', 2, 0, 'webservices', '127.0.0.1', '18643', '', 'svc', '',
        'http://*ServerIp*:*PORT*/sql', '', '');
UPDATE fz_ch_CheckItem SET item_code = 'ZY0001-1' WHERE item_id = '10000001';
UPDATE fz_ch_CheckItem SET item_code = 'ZY0002-2' WHERE item_id = '10000002';
UPDATE fz_ch_CheckItem SET item_code = 'ZY0003-3' WHERE item_id = '10000003';
UPDATE fz_ch_CheckItem SET item_code = 'ZY0004-4' WHERE item_id = '10000004';

INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1101', '4', '10001101', '', '02', '', '01', '市第一机械厂', '刘娜', '', '10000004', '前台', '6385', '系统管理员', NOW_TEXT, '', '',
        1, 0, 0, 5, 5, '1', '女', '1', '已婚', 38, '市第一机械厂', '', '', '', '13900000004', '', '', '');
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, check_gender_id,
                        CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name)
VALUES ('1102', '1', '10001102', '', '02', '', '01', '市第一机械厂', '王敏', '', '10000004', '前台', '6385', '系统管理员', NOW_TEXT, '', '',
        1, 0, 0, 5, 5, '0', '男', '1', '已婚', 59, '市第一机械厂', '', '', '', '13900000001', '', '', '');

INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time,
                              Check_ZJ, Check_JY, Check_Over, CheckValue_id, CheckValue_Caption, Check_oper_id, Check_oper,
                              Check_JY1, Ask_oper_id, Ask_oper, Check_Review, Review_Oper_id, Review_Oper, Check_Review_time,
                              Sys_Synchronous)
VALUES ('1101', '1101', '10000004', '前台', '6385', '系统管理员', NOW_TEXT, '血压偏高，"建议"复查。', '低盐饮食。', '1',
        '02', '基本健康', '6385', '系统管理员', '定期复查血压。', '6385', '系统管理员', '1', '6385', '系统管理员', NOW_TEXT, 0);
INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time,
                              Check_ZJ, Check_JY, Check_Over, CheckValue_id, CheckValue_Caption, Check_oper_id, Check_oper,
                              Check_JY1, Ask_oper_id, Ask_oper, Check_Review, Review_Oper_id, Review_Oper, Check_Review_time,
                              Sys_Synchronous)
VALUES ('1102', '1102', '10000004', '前台', '6385', '系统管理员', NOW_TEXT, '未见异常。', '', '1',
        '02', '基本健康', '6385', '系统管理员', '', '6385', '系统管理员', '1', '6385', '系统管理员', NOW_TEXT, 1);
UPDATE fz_ch_CheckTable_Max_Id SET MAX_id = 1102 WHERE MAX_id < 1102;

INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('1101', '1101', '10000001', '', '', '160', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('1101', '1101', '10000002', '', '', '55', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('1101', '1101', '10000003', '139', '90', '150', '偏高', '1', '2');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('1101', '1101', '10000004', '89', '60', '85', '', '1', '0');
INSERT INTO fz_ch_CheckKsTable (Check_id, out_id, Check_office_id, Check_oper_id, Check_oper, Check_time, Check_ZJ)
VALUES ('1101', '1101', '10000001', '6385', '系统管理员', NOW_TEXT, '血压偏高。');
INSERT INTO fz_ch_checktable_ask_other_ledger (out_id, Check_id, reg_oper_id, reg_oper, reg_date, item_value_yj_cc,
                                               item_value_yj_jq, item_value_yj_zq, item_value_ys, item_value_js)
VALUES ('1101', '1101', '6385', '系统管理员', NOW_TEXT, 13, 5, 28, '0', '0');
