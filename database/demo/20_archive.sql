-- Demo archive: three client organisations (0105 belongs to 01), thirty-three persons (every demo order is
-- one of theirs), the archive counter at the last of them, and examination orders with their fee-item lines
-- (the third a complete registration of the package "入职体检" with its bar code), the counters past them.
INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py, wb, UserManage, UserManageName, UserDate,
                          factory_tel, linkman, UnitProperty, BalanceType, UnitManNumber)
VALUES ('01', '市第一机械厂', 'SDYJXC', 'SDYJXC', '', '6385', '系统管理员', '2026-01-05 09:00:00',
        '0571-88000001', '张建国', '企业', '转账结账', 1200);
INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py, wb, UserManage, UserManageName, UserDate,
                          factory_tel, linkman, UnitProperty, BalanceType, UnitManNumber)
VALUES ('0105', '市第一机械厂铸造车间', 'SDYJXCZZCJ', 'SDYJXCZZCJ', '', '6385', '系统管理员', '2026-01-05 09:00:00',
        '0571-88000002', '李卫东', '企业', '月结', 180);
INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py, wb, UserManage, UserManageName, UserDate,
                          factory_tel, linkman, UnitProperty, BalanceType, UnitManNumber)
VALUES ('02', '市实验中学', 'SSYZX', 'SSYZX', '', '6385', '系统管理员', '2026-01-05 09:00:00',
        '0571-88000003', '王秀英', '事业单位', '现金结账', 260);
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('1', '01', '市第一机械厂', '王敏', '男', '0', '1', '已婚', 59, '1967-02-11', '市第一机械厂', '', '', '', '13900000001', '10000001', '体检中心', '6385', '系统管理员', '2026-01-02 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('2', '0105', '市第一机械厂铸造车间', '李磊', '女', '1', '1', '已婚', 52, '1974-03-12', '市第一机械厂铸造车间', '', '', '', '13900000002', '10000001', '体检中心', '6385', '系统管理员', '2026-01-03 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('3', '02', '市实验中学', '张勇', '男', '0', '1', '已婚', 45, '1981-04-13', '市实验中学', '', '', '', '13900000003', '10000001', '体检中心', '6385', '系统管理员', '2026-01-04 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('4', '01', '市第一机械厂', '刘娜', '女', '1', '1', '已婚', 38, '1988-05-14', '市第一机械厂', '', '', '', '13900000004', '10000001', '体检中心', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('5', '0105', '市第一机械厂铸造车间', '陈强', '男', '0', '1', '已婚', 31, '1995-06-15', '市第一机械厂铸造车间', '', '', '', '13900000005', '10000001', '体检中心', '6385', '系统管理员', '2026-01-06 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('6', '02', '市实验中学', '杨洋', '女', '1', '1', '已婚', 64, '1962-07-16', '市实验中学', '', '', '', '13900000006', '10000001', '体检中心', '6385', '系统管理员', '2026-01-07 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('7', '01', '市第一机械厂', '赵芳', '男', '0', '1', '已婚', 57, '1969-08-17', '市第一机械厂', '', '', '', '13900000007', '10000001', '体检中心', '6385', '系统管理员', '2026-01-08 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('8', '0105', '市第一机械厂铸造车间', '黄静', '女', '1', '1', '已婚', 50, '1976-09-18', '市第一机械厂铸造车间', '', '', '', '13900000008', '10000001', '体检中心', '6385', '系统管理员', '2026-01-09 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('9', '02', '市实验中学', '周军', '男', '0', '1', '已婚', 43, '1983-01-10', '市实验中学', '', '', '', '13900000009', '10000001', '体检中心', '6385', '系统管理员', '2026-01-01 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('10', '01', '市第一机械厂', '吴伟', '女', '1', '1', '已婚', 36, '1990-02-11', '市第一机械厂', '', '', '', '13900000010', '10000001', '体检中心', '6385', '系统管理员', '2026-01-02 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('11', '0105', '市第一机械厂铸造车间', '王敏', '男', '0', '1', '已婚', 29, '1997-03-12', '市第一机械厂铸造车间', '', '', '', '13900000011', '10000001', '体检中心', '6385', '系统管理员', '2026-01-03 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('12', '02', '市实验中学', '李磊', '女', '1', '1', '已婚', 62, '1964-04-13', '市实验中学', '', '', '', '13900000012', '10000001', '体检中心', '6385', '系统管理员', '2026-01-04 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('13', '01', '市第一机械厂', '张勇', '男', '0', '1', '已婚', 55, '1971-05-14', '市第一机械厂', '', '', '', '13900000013', '10000001', '体检中心', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('14', '0105', '市第一机械厂铸造车间', '刘娜', '女', '1', '1', '已婚', 48, '1978-06-15', '市第一机械厂铸造车间', '', '', '', '13900000014', '10000001', '体检中心', '6385', '系统管理员', '2026-01-06 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('15', '02', '市实验中学', '陈强', '男', '0', '1', '已婚', 41, '1985-07-16', '市实验中学', '', '', '', '13900000015', '10000001', '体检中心', '6385', '系统管理员', '2026-01-07 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('16', '01', '市第一机械厂', '杨洋', '女', '1', '1', '已婚', 34, '1992-08-17', '市第一机械厂', '', '', '', '13900000016', '10000001', '体检中心', '6385', '系统管理员', '2026-01-08 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('17', '0105', '市第一机械厂铸造车间', '赵芳', '男', '0', '1', '已婚', 27, '1999-09-18', '市第一机械厂铸造车间', '', '', '', '13900000017', '10000001', '体检中心', '6385', '系统管理员', '2026-01-09 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('18', '02', '市实验中学', '黄静', '女', '1', '1', '已婚', 60, '1966-01-10', '市实验中学', '', '', '', '13900000018', '10000001', '体检中心', '6385', '系统管理员', '2026-01-01 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('19', '01', '市第一机械厂', '周军', '男', '0', '1', '已婚', 53, '1973-02-11', '市第一机械厂', '', '', '', '13900000019', '10000001', '体检中心', '6385', '系统管理员', '2026-01-02 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('20', '0105', '市第一机械厂铸造车间', '吴伟', '女', '1', '1', '已婚', 46, '1980-03-12', '市第一机械厂铸造车间', '', '', '', '13900000020', '10000001', '体检中心', '6385', '系统管理员', '2026-01-03 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('21', '02', '市实验中学', '王敏', '男', '0', '1', '已婚', 39, '1987-04-13', '市实验中学', '', '', '', '13900000021', '10000001', '体检中心', '6385', '系统管理员', '2026-01-04 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('22', '01', '市第一机械厂', '李磊', '女', '1', '1', '已婚', 32, '1994-05-14', '市第一机械厂', '', '', '', '13900000022', '10000001', '体检中心', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('23', '0105', '市第一机械厂铸造车间', '张勇', '男', '0', '1', '已婚', 65, '1961-06-15', '市第一机械厂铸造车间', '', '', '', '13900000023', '10000001', '体检中心', '6385', '系统管理员', '2026-01-06 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('24', '02', '市实验中学', '刘娜', '女', '1', '1', '已婚', 58, '1968-07-16', '市实验中学', '', '', '', '13900000024', '10000001', '体检中心', '6385', '系统管理员', '2026-01-07 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('25', '01', '市第一机械厂', '陈强', '男', '0', '1', '已婚', 51, '1975-08-17', '市第一机械厂', '', '', '', '13900000025', '10000001', '体检中心', '6385', '系统管理员', '2026-01-08 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('26', '0105', '市第一机械厂铸造车间', '杨洋', '女', '1', '1', '已婚', 44, '1982-09-18', '市第一机械厂铸造车间', '', '', '', '13900000026', '10000001', '体检中心', '6385', '系统管理员', '2026-01-09 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('27', '02', '市实验中学', '赵芳', '男', '0', '1', '已婚', 37, '1989-01-10', '市实验中学', '', '', '', '13900000027', '10000001', '体检中心', '6385', '系统管理员', '2026-01-01 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('28', '01', '市第一机械厂', '黄静', '女', '1', '1', '已婚', 30, '1996-02-11', '市第一机械厂', '', '', '', '13900000028', '10000001', '体检中心', '6385', '系统管理员', '2026-01-02 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('29', '0105', '市第一机械厂铸造车间', '周军', '男', '0', '1', '已婚', 63, '1963-03-12', '市第一机械厂铸造车间', '', '', '', '13900000029', '10000001', '体检中心', '6385', '系统管理员', '2026-01-03 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('30', '02', '市实验中学', '吴伟', '女', '1', '1', '已婚', 56, '1970-04-13', '市实验中学', '', '', '', '13900000030', '10000001', '体检中心', '6385', '系统管理员', '2026-01-04 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('31', '01', '市第一机械厂', '李强', '男', '0', '1', '已婚', 45, '1981-05-20', '市第一机械厂', '', '', '', '13900000031', '10000004', '前台', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('32', '01', '市第一机械厂', '赵丽', '女', '1', '0', '未婚', 28, '1998-08-16', '市第一机械厂', '', '', '', '13900000032', '10000004', '前台', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('33', '01', '市第一机械厂', '赵强', '男', '0', '1', '已婚', 40, '1986-02-09', '市第一机械厂', '', '', '', '13900000033', '10000004', '前台', '6385', '系统管理员', '2026-01-05 09:00:00');
UPDATE fz_ao_info_max_id SET MAX_id = 33;
INSERT INTO fz_med_out (out_id, Info_id, bar_id, Client_id, Client_Name, Buyer, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('1', '1', '00000001', '01', '市第一机械厂', '王敏', '10000001', '体检中心', '6385', '系统管理员', DAY_TEXT(-40) || ' 09:10:00');
INSERT INTO fz_med_out (out_id, Info_id, bar_id, Client_id, Client_Name, Buyer, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time)
VALUES ('2', '2', '00000002', '0105', '市第一机械厂铸造车间', '李磊', '10000001', '体检中心', '6385', '系统管理员', DAY_TEXT(-40) || ' 10:20:00');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1', '1000010001', '血常规', NULL, NULL, '化验', 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1', '1000010002', '尿常规', NULL, NULL, '化验', 10, 9, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('1', '1000030001', '胸部透视', NULL, NULL, '影像', 30, 30, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('2', '1000010001', '血常规', NULL, NULL, '化验', 20, 20, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type_id, item_type, retail_price, gathering_price, in_unit, in_num)
VALUES ('2', '1000040001', '心电图', NULL, NULL, '功能', 25, 22, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, Buyer, Deliveryman,
                        payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, check_time, remark,
                        tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot,
                        check_gender_id, CheckSex, check_marital_id, check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel,
                        DeliverymanId, Spec_id, Spec_Name)
VALUES ('3', '3', '00000003', '', '03', '01', '02', '市实验中学', '张勇', '', '10000001', '体检中心', '6385', '系统管理员',
        DAY_TEXT(-39) || ' 08:30:00', DAY_TEXT(-39), '', 3, 9, 20, 20, 20, '0', '男', '1', '已婚', 45, '市实验中学', '', '',
        '', '13900000003', '', '01', '入职体检');
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, spec_id, in_num, in_unit, buy_price, trade_price, retail_price, gathering_price)
VALUES ('3', '10000001', '身高体重', '入职体检', '01', 1, '无', 2, 5, 5, 5);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, spec_id, in_num, in_unit, buy_price, trade_price, retail_price, gathering_price)
VALUES ('3', '10000002', '血压', '入职体检', '01', 1, '无', 2, 5, 5, 5);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, spec_id, in_num, in_unit, buy_price, trade_price, retail_price, gathering_price)
VALUES ('3', '10000003', '内科检查', '入职体检', '01', 1, '无', 5, 10, 10, 10);
UPDATE fz_med_out_max_id SET MAX_id = 3;
UPDATE fz_pb_Table_MaxId SET MAX_ID = 3 WHERE Table_Name = 'fz_med_out_barId';
