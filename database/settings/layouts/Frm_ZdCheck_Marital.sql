-- The grid of the marital statuses window: row number and key first (neither exported, the key not printed), then
-- code, name and pinyin initials edited as text and the order as a number, within the widths of the
-- table's columns; the user and time of the last change are shown read-only.
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_ZdCheck_Marital', 'GridData', '序号', '序号', 600, 'RId', 1, '1', 'C', '1', '1', NULL, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_ZdCheck_Marital', 'GridData', '编号', '编号', 700, 'SysId', 2, '1', 'N', '1', '1', NULL, '0', '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_ZdCheck_Marital', 'GridData', '编码', '编码', 1200, 'a_id', 3, '0', 'C', '1', '1', 12, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_ZdCheck_Marital', 'GridData', '名称', '名称', 3000, 'a_name', 4, '0', 'C', '1', '1', 50, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_ZdCheck_Marital', 'GridData', '拼音码', '拼音码', 1500, 'py', 5, '0', 'C', '1', '1', 20, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_ZdCheck_Marital', 'GridData', '顺序', '顺序', 900, 'order_id', 6, '0', 'N', '1', '1', 10, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_ZdCheck_Marital', 'GridData', '操作员', '操作员', 1000, 'Manage_id', 7, '1', 'C', '1', '1', 12, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_ZdCheck_Marital', 'GridData', '操作员姓名', '操作员姓名', 1400, 'Manage_Name', 8, '1', 'C', '1', '1', 50, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_ZdCheck_Marital', 'GridData', '修改时间', '修改时间', 2000, 'CreateDate', 9, '1', 'C', '1', '1', 19, NULL, '0', '0');
