-- A little demo data for the embedded default.
UPDATE fz_pb_CorpLogin SET Corp_Name = '示范体检中心', Corp_Caption = '示范体检', Corp_address = '示范路 1 号',
       Corp_Tel = '0000-0000000'
WHERE Corp_Id = 0;

UPDATE fz_pb_office_sort SET MaxNo = 2 WHERE office_sort_id = '1';
INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, office_sort_top_id, py, wb, remark, MaxNo)
VALUES ('10002', '体检部', '1', 'TJB', '', '', 0);

UPDATE fz_pb_Office_Max_Id SET Max_id = 4;
INSERT INTO fz_pb_office (office_id, office_name, input_id, py, wb, office_sort_id, if_use, UserManage, UserManageName, UserDate)
VALUES ('10000001', '内科', 'NK', 'NK', '', '10002', '0', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_office (office_id, office_name, input_id, py, wb, office_sort_id, if_use, UserManage, UserManageName, UserDate)
VALUES ('10000002', '外科', 'WK', 'WK', '', '10002', '0', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_office (office_id, office_name, input_id, py, wb, office_sort_id, if_use, UserManage, UserManageName, UserDate)
VALUES ('10000003', '检验科', 'JYK', 'JYK', '', '10002', '0', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_office (office_id, office_name, input_id, py, wb, office_sort_id, if_use, UserManage, UserManageName, UserDate)
VALUES ('10000004', '前台', 'QT', 'QT', '', '10002', '0', '6385', '系统管理员', '2026-01-05 09:00:00');

INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('1001', '张医生', '10002', '10000001', 'ZYS', 'ZYS', '0', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('1002', '李护士', '10002', '10000004', 'LHS', 'LHS', '0', '', '6385', '系统管理员', '2026-01-05 09:00:00');

-- Users of the two demo areas, one of them stopped.
UPDATE fz_pb_office_sort SET MaxNo = 3 WHERE office_sort_id = '1';
INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, office_sort_top_id, py, wb, remark, MaxNo)
VALUES ('10003', '行政部', '1', 'XZB', '', '', 0);
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('1003', '王医生', '10002', '10000002', 'WYS', 'WYS', '0', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('1004', '赵检验', '10002', '10000003', 'ZJY', 'ZJY', '0', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('1005', '钱医生', '10002', '10000001', 'QYS', 'QYS', '0', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('1006', '孙护士', '10002', '10000004', 'SHS', 'SHS', '1', '已调离', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('1007', '周大夫', '10002', '10000002', 'ZDF', 'ZDF', '0', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('2001', '吴收费', '10003', '10000004', 'WSF', 'WSF', '0', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('2002', '郑登记', '10003', '10000004', 'ZDJ', 'ZDJ', '0', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('2003', '冯会计', '10003', '', 'FKJ', 'FKJ', '0', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('2004', '陈主任', '10003', '', 'CZR', 'CZR', '0', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('2005', '褚文员', '10003', '', 'CWY', 'CWY', '0', '', '6385', '系统管理员', '2026-01-05 09:00:00');

-- A sub-area under the administration with a department of its own, and a leaf area nothing is filed under.
UPDATE fz_pb_office_sort SET MaxNo = 1 WHERE office_sort_id = '10003';
INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, office_sort_top_id, py, wb, remark, MaxNo)
VALUES ('100030001', '财务室', '10003', 'CWS', '', '', 0);
UPDATE fz_pb_office_sort SET MaxNo = 4 WHERE office_sort_id = '1';
INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, office_sort_top_id, py, wb, remark, MaxNo)
VALUES ('10004', '后勤部', '1', 'HQB', '', '', 0);
UPDATE fz_pb_Office_Max_Id SET Max_id = 5;
INSERT INTO fz_pb_office (office_id, office_name, input_id, py, wb, office_sort_id, if_use, UserManage, UserManageName, UserDate)
VALUES ('10000005', '收费处', 'SFC', 'SFC', '', '100030001', '0', '6385', '系统管理员', '2026-01-05 09:00:00');

-- Groups, one under the administrator's code.
INSERT INTO Fz_pb_ManageGroup (Group_id, Group_name, py, input_id, wb, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('6385', '系统管理组', 'XTGLZ', '01', '', '0', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO Fz_pb_ManageGroup (Group_id, Group_name, py, input_id, wb, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('G01', '医生组', 'YSZ', '02', '', '0', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO Fz_pb_ManageGroup (Group_id, Group_name, py, input_id, wb, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('G02', '收费组', 'SFZ', '03', '', '0', '', '6385', '系统管理员', '2026-01-05 09:00:00');
