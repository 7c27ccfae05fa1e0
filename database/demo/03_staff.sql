-- Salesmen of the two demo areas, each with a department; the registration windows offer them. None has a
-- password, so none can log in.
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('3001', '何业务', '10002', '10000004', 'HYW', 'HYW', '0', '体检业务', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('3002', '吕销售', '10002', '10000001', 'LXS', 'LXS', '0', '团检销售', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('3003', '施客服', '10003', '10000004', 'SKF', 'SKF', '0', '客户回访', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, UserManage, UserManageName, UserDate)
VALUES ('3004', '张推广', '10003', '10000002', 'ZTG', 'ZTG', '0', '', '6385', '系统管理员', '2026-01-05 09:00:00');
