-- Demo check types and charge types.
INSERT INTO fz_Pb_CheckType (a_id, a_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('01', '个人体检', '01', 'GRTJ', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_Pb_CheckType (a_id, a_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('02', '团体体检', '02', 'TTTJ', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_Pb_CheckType (a_id, a_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('03', '入职体检', '03', 'RZTJ', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_Pb_CheckType (a_id, a_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('04', '从业人员体检', '04', 'CYRYTJ', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_Pb_CheckType (a_id, a_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('05', '职业健康体检', '05', 'ZYJKTJ', '', '6385', '系统管理员', '2026-01-05 09:00:00');

INSERT INTO fz_pb_InvoiceType (a_id, a_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('01', '个人自费', '01', 'GRZF', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_InvoiceType (a_id, a_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('02', '单位结算', '02', 'DWJS', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_InvoiceType (a_id, a_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('03', '医保结算', '03', 'YBJS', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_InvoiceType (a_id, a_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('04', '免费体检', '04', 'MFTJ', '', '6385', '系统管理员', '2026-01-05 09:00:00');

INSERT INTO fz_ch_valueUnit (A_id, A_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('01', 'mmol/L', '01', 'MMOL', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_ch_valueUnit (A_id, A_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('02', 'g/L', '02', 'GL', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_ch_valueUnit (A_id, A_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('03', 'mmHg', '03', 'MMHG', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_ch_valueUnit (A_id, A_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('04', 'cm', '04', 'CM', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_ch_valueUnit (A_id, A_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('05', 'kg', '05', 'KG', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_ch_valueUnit (A_id, A_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('06', '次/分', '06', 'CF', '', '6385', '系统管理员', '2026-01-05 09:00:00');

-- Demo settlement modes of client organisations.
INSERT INTO fz_pb_BalanceType (a_id, a_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('01', '现金结账', '01', 'XJJZ', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_BalanceType (a_id, a_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('02', '转账结账', '02', 'ZZJZ', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_BalanceType (a_id, a_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('03', '月结', '03', 'YJ', '', '6385', '系统管理员', '2026-01-05 09:00:00');

-- Demo kinds of client organisation.
INSERT INTO fz_pb_UnitProperty (a_id, a_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('01', '企业', '01', 'QY', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_UnitProperty (a_id, a_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('02', '事业单位', '02', 'SYDW', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_UnitProperty (a_id, a_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('03', '机关', '03', 'JG', '', '6385', '系统管理员', '2026-01-05 09:00:00');
