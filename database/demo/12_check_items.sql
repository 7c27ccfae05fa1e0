-- Demo examination items in three classes, on the demo departments and fee items, with units, ranges,
-- applicable sex and one device database (a file the demo folder holds beside the server database).
INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout, ServerType, DataSource, PortOn, DataName,
                                ServerUserID, ServerPassword, ConnectionSource, SqlString, SqlStringLedger)
VALUES (1, '生化分析仪', 0, 0, 'access', '', '', 'Biochem.db', '', '', '',
        'SELECT check_id, check_Name, check_Date, check_Doctor, check_Other FROM device_check',
        'SELECT Check_id, Item_Id, Item_Name, item_value, item_valuea FROM device_value');
INSERT INTO fz_ch_CheckItem (class_id, item_id, item_code, item_name, User_Id, custom_id, py, poison_id, poison_name,
                             item_office, item_type_id, item_spec, retail_unit, value_max_M, value_min_M, value_max_W,
                             value_min_W, max_info, min_info, small_unit, check_gender_id, check_marital_id,
                             check_marital, Log_out, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10001', '10000001', '', '身高', 1, 'SG', 'SG', '', '', '10000001', '10000001', '', 'cm', '', '',
        '', '', '', '', '', '', '', '', 1, '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem (class_id, item_id, item_code, item_name, User_Id, custom_id, py, poison_id, poison_name,
                             item_office, item_type_id, item_spec, retail_unit, value_max_M, value_min_M, value_max_W,
                             value_min_W, max_info, min_info, small_unit, check_gender_id, check_marital_id,
                             check_marital, Log_out, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10001', '10000002', '', '体重', 2, 'TZ', 'TZ', '', '', '10000001', '10000001', '', 'kg', '', '',
        '', '', '', '', '', '', '', '', 1, '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem (class_id, item_id, item_code, item_name, User_Id, custom_id, py, poison_id, poison_name,
                             item_office, item_type_id, item_spec, retail_unit, value_max_M, value_min_M, value_max_W,
                             value_min_W, max_info, min_info, small_unit, check_gender_id, check_marital_id,
                             check_marital, Log_out, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10001', '10000003', '', '收缩压', 3, 'SSY', 'SSY', '', '', '10000001', '10000002', '', 'mmHg', '139.', '90.',
        '139.', '90.', '血压偏高', '血压偏低', '', '', '', '', 1, '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem (class_id, item_id, item_code, item_name, User_Id, custom_id, py, poison_id, poison_name,
                             item_office, item_type_id, item_spec, retail_unit, value_max_M, value_min_M, value_max_W,
                             value_min_W, max_info, min_info, small_unit, check_gender_id, check_marital_id,
                             check_marital, Log_out, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10001', '10000004', '', '舒张压', 4, 'SZY', 'SZY', '', '', '10000001', '10000002', '', 'mmHg', '89.', '60.',
        '89.', '60.', '血压偏高', '血压偏低', '', '', '', '', 1, '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem (class_id, item_id, item_code, item_name, User_Id, custom_id, py, poison_id, poison_name,
                             item_office, item_type_id, item_spec, retail_unit, value_max_M, value_min_M, value_max_W,
                             value_min_W, max_info, min_info, small_unit, check_gender_id, check_marital_id,
                             check_marital, Log_out, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10001', '10000005', '', '心率', 5, 'XL', 'XL', '', '', '10000001', '10000003', '', '次/分', '100.', '60.',
        '100.', '60.', '心率偏快', '心率偏慢', '', '', '', '', 1, '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem (class_id, item_id, item_code, item_name, User_Id, custom_id, py, poison_id, poison_name,
                             item_office, item_type_id, item_spec, retail_unit, value_max_M, value_min_M, value_max_W,
                             value_min_W, max_info, min_info, small_unit, check_gender_id, check_marital_id,
                             check_marital, Log_out, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('100020001', '10000006', '', '血红蛋白', 1, 'XHDB', 'XHDB', '1', '生化分析仪', '10000003', '10000006', '', 'g/L', '160.', '120.',
        '150.', '110.', '偏高', '偏低', '', '', '', '', 1, '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem (class_id, item_id, item_code, item_name, User_Id, custom_id, py, poison_id, poison_name,
                             item_office, item_type_id, item_spec, retail_unit, value_max_M, value_min_M, value_max_W,
                             value_min_W, max_info, min_info, small_unit, check_gender_id, check_marital_id,
                             check_marital, Log_out, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('100020001', '10000007', '', '白细胞计数', 2, 'BXBJS', 'BXBJS', '1', '生化分析仪', '10000003', '10000006', '', '', '10.', '4.',
        '10.', '4.', '偏高', '偏低', '', '', '', '', 1, '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem (class_id, item_id, item_code, item_name, User_Id, custom_id, py, poison_id, poison_name,
                             item_office, item_type_id, item_spec, retail_unit, value_max_M, value_min_M, value_max_W,
                             value_min_W, max_info, min_info, small_unit, check_gender_id, check_marital_id,
                             check_marital, Log_out, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('100020001', '10000008', '', '空腹血糖', 3, 'KFXT', 'KFXT', '1', '生化分析仪', '10000003', '10000010', '', 'mmol/L', '6.1', '3.9',
        '6.1', '3.9', '血糖偏高', '血糖偏低', '', '', '', '', 1, '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem (class_id, item_id, item_code, item_name, User_Id, custom_id, py, poison_id, poison_name,
                             item_office, item_type_id, item_spec, retail_unit, value_max_M, value_min_M, value_max_W,
                             value_min_W, max_info, min_info, small_unit, check_gender_id, check_marital_id,
                             check_marital, Log_out, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('100020001', '10000009', '', '前列腺特异抗原', 4, 'QLXTYKY', 'QLXTYKY', '', '', '10000003', '10000006', '', '', '4.', '',
        '', '', '偏高', '', '男', '0', '', '', 1, '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem (class_id, item_id, item_code, item_name, User_Id, custom_id, py, poison_id, poison_name,
                             item_office, item_type_id, item_spec, retail_unit, value_max_M, value_min_M, value_max_W,
                             value_min_W, max_info, min_info, small_unit, check_gender_id, check_marital_id,
                             check_marital, Log_out, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10003', '10000010', '', '乳腺B超', 1, 'RXBC', 'RXBC', '', '', '10000002', '10000014', '', '', '', '',
        '', '', '', '', '女', '1', '', '', 1, '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
-- Demo result values of the demo examination items: one withdrawn, one longer than 25 characters.
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000001', '正常', 1, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000002', '正常', 1, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000002', '偏胖', 2, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000002', '偏瘦', 3, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000003', '正常', 1, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000003', '偏高', 2, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000004', '正常', 1, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000004', '偏低', 2, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000005', '正常', 1, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000005', '心动过速', 2, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000005', '心动过缓', 3, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000006', '正常', 1, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000006', '偏低（轻度贫血，建议一个月后复查血常规并结合临床表现）', 2, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000007', '正常', 1, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000007', '偏高', 2, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000008', '正常', 1, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000008', '空腹血糖受损', 2, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000009', '阴性', 1, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000009', '阳性', 2, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000010', '未见明显异常', 1, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000010', '乳腺增生', 2, 0, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out, py, input_id, reg_oper, reg_date, up_oper, up_date)
VALUES ('10000010', '乳腺结节（已注销的旧写法）', 3, 1, '', '', '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
