-- Demo diseases: their class under the item class tree, three disease types and a dozen diseases with
-- explanation and advice texts under the demo departments.
UPDATE fz_pb_itemclass SET class_MaxNo = 5 WHERE class_id = '1';
INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id, py, wb, Class_Memo, Account_No, class_MaxNo)
VALUES ('10005', '常见疾病', '1', '10002', 'CJJB', '', '', 1, 0);

INSERT INTO fz_ch_zdCheckBzType (Item_type_id, Item_type, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('01', '慢性病', 'MXB', 'MXB', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_ch_zdCheckBzType (Item_type_id, Item_type, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('02', '需专科随访', 'XZKSF', 'XZKSF', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_ch_zdCheckBzType (Item_type_id, Item_type, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('03', '生活方式', 'SHFS', 'SHFS', '', '6385', '系统管理员', '2026-01-05 09:00:00');

INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, User_Id, custom_id, py, item_office, item_type_id, item_spec,
                           Jy_info, Zj_info, id_level, id_state, put_flag, int_flag, Log_out, Item_memo, Reg_oper, Reg_date)
VALUES ('10005', '10000001', '高血压', '1', '', 'GXY', '10000001', '01', '', '低盐饮食，规律服药，定期监测血压。', '血压高于正常范围。', 0, 0, 0, 0, 1, '',
        '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, User_Id, custom_id, py, item_office, item_type_id, item_spec,
                           Jy_info, Zj_info, id_level, id_state, put_flag, int_flag, Log_out, Item_memo, Reg_oper, Reg_date)
VALUES ('10005', '10000002', '窦性心动过缓', '2', '', 'DXXDGH', '10000001', '01', '', '如无不适可观察，必要时心内科就诊。', '心率低于每分钟60次。', 0, 0, 0, 0, 1, '',
        '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, User_Id, custom_id, py, item_office, item_type_id, item_spec,
                           Jy_info, Zj_info, id_level, id_state, put_flag, int_flag, Log_out, Item_memo, Reg_oper, Reg_date)
VALUES ('10005', '10000003', '脂肪肝', '3', '', 'ZFG', '10000001', '01', '', '控制体重，清淡饮食，戒酒，复查肝功能。', '肝细胞内脂肪堆积过多。', 0, 0, 0, 0, 1, '',
        '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, User_Id, custom_id, py, item_office, item_type_id, item_spec,
                           Jy_info, Zj_info, id_level, id_state, put_flag, int_flag, Log_out, Item_memo, Reg_oper, Reg_date)
VALUES ('10005', '10000004', '超重', '4', '', 'CZ', '10000001', '03', '', '合理膳食，增加运动。', '体重指数高于正常。', 0, 0, 0, 0, 1, '',
        '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, User_Id, custom_id, py, item_office, item_type_id, item_spec,
                           Jy_info, Zj_info, id_level, id_state, put_flag, int_flag, Log_out, Item_memo, Reg_oper, Reg_date)
VALUES ('10005', '10000005', '胆囊结石', '5', '', 'DNJS', '10000002', '02', '', '避免油腻饮食，外科门诊随访。', '胆囊内有结石形成。', 0, 0, 0, 0, 1, '',
        '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, User_Id, custom_id, py, item_office, item_type_id, item_spec,
                           Jy_info, Zj_info, id_level, id_state, put_flag, int_flag, Log_out, Item_memo, Reg_oper, Reg_date)
VALUES ('10005', '10000006', '甲状腺结节', '6', '', 'JZXJJ', '10000002', '02', '', '定期复查甲状腺彩超。', '甲状腺内发现结节。', 0, 0, 0, 0, 1, '',
        '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, User_Id, custom_id, py, item_office, item_type_id, item_spec,
                           Jy_info, Zj_info, id_level, id_state, put_flag, int_flag, Log_out, Item_memo, Reg_oper, Reg_date)
VALUES ('10005', '10000007', '腰椎退行性变', '7', '', 'YZTXXB', '10000002', '03', '', '避免久坐，适当锻炼腰背肌。', '腰椎骨质退行性改变。', 0, 0, 0, 0, 1, '',
        '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, User_Id, custom_id, py, item_office, item_type_id, item_spec,
                           Jy_info, Zj_info, id_level, id_state, put_flag, int_flag, Log_out, Item_memo, Reg_oper, Reg_date)
VALUES ('10005', '10000008', '贫血', '8', '', 'PX', '10000003', '01', '', '查明原因，补充铁剂，血液科就诊。', '血红蛋白低于正常。', 0, 0, 0, 0, 1, '',
        '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, User_Id, custom_id, py, item_office, item_type_id, item_spec,
                           Jy_info, Zj_info, id_level, id_state, put_flag, int_flag, Log_out, Item_memo, Reg_oper, Reg_date)
VALUES ('10005', '10000009', '血脂异常', '9', '', 'XZYC', '10000003', '01', '', '低脂饮食，复查血脂。', '血脂指标高于正常。', 0, 0, 0, 0, 1, '',
        '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, User_Id, custom_id, py, item_office, item_type_id, item_spec,
                           Jy_info, Zj_info, id_level, id_state, put_flag, int_flag, Log_out, Item_memo, Reg_oper, Reg_date)
VALUES ('10005', '10000010', '高尿酸血症', '10', '', 'GNSXZ', '10000003', '01', '', '少食高嘌呤食物，多饮水。', '血尿酸高于正常。', 0, 0, 0, 0, 1, '',
        '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, User_Id, custom_id, py, item_office, item_type_id, item_spec,
                           Jy_info, Zj_info, id_level, id_state, put_flag, int_flag, Log_out, Item_memo, Reg_oper, Reg_date)
VALUES ('10005', '10000011', '尿路感染', '11', '', 'NLGR', '10000003', '02', '', '多饮水，泌尿科就诊。', '尿常规白细胞增多。', 0, 0, 0, 0, 1, '',
        '6385', '2026-01-05 09:00:00');
INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, User_Id, custom_id, py, item_office, item_type_id, item_spec,
                           Jy_info, Zj_info, id_level, id_state, put_flag, int_flag, Log_out, Item_memo, Reg_oper, Reg_date)
VALUES ('10005', '10000012', '空腹血糖受损', '12', '', 'KFXTSS', '10000003', '01', '', '控制饮食，三个月后复查血糖。', '空腹血糖高于正常而未达糖尿病标准。', 0, 0, 0, 0, 1, '',
        '6385', '2026-01-05 09:00:00');
