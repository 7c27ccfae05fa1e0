-- The group registration window's two grids (Frm_CheckGroup): the persons, one a row, every column typed in
-- (the starred ones are needed when a row has no archive number); the item lines as in the registration window.
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridDepStock', '序号', '序号', 500, 'rid', 1, '1', 'C', '1', '1', NULL, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridDepStock', '档案号', '档案号', 1100, 'Info_id', 2, '0', 'C', '1', '1', 20, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridDepStock', '*姓名', '*姓名', 1000, 'Buyer', 3, '0', 'C', '1', '1', 20, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridDepStock', '*性别', '*性别', 600, 'CheckSex', 4, '0', 'C', '1', '1', 4, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridDepStock', '*年龄', '*年龄', 600, 'NL', 5, '0', 'C', '1', '1', 6, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridDepStock', '出生日期', '出生日期', 1100, 'birth_date', 6, '0', 'C', '1', '1', 10, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridDepStock', '*婚姻', '*婚姻', 600, 'check_marital', 7, '0', 'C', '1', '1', 4, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridDepStock', '工作单位', '工作单位', 1600, 'Gzdw', 8, '0', 'C', '1', '1', 50, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridDepStock', '身份证', '身份证', 1800, 'SFZNo', 9, '0', 'C', '1', '1', 20, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridDepStock', '地址', '地址', 2000, 'DZ', 10, '0', 'C', '1', '1', 50, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridDepStock', '电话', '电话', 1200, 'Tel', 11, '0', 'C', '1', '1', 50, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridDepStock', '移动电话', '移动电话', 1200, 'MoveTel', 12, '0', 'C', '1', '1', 50, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridDepStock', '备注', '备注', 1600, 'Remark', 13, '0', 'C', '1', '1', 200, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridDepStock', '条码号', '条码号', 1200, 'BarId', 14, '0', 'C', '1', '1', 20, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridData', '序号', '序号', 500, 'rid', 1, '1', 'C', '1', '1', NULL, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridData', '编码', '编码', 1200, 'input_Item', 2, '0', 'C', '1', '1', 12, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridData', '项目编码', '项目编码', 1100, 'Item_Id', 3, '1', 'C', '1', '1', 12, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridData', '项目名称', '项目名称', 2200, 'Item_Name', 4, '1', 'C', '1', '1', 50, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridData', '套餐编码', '套餐编码', 900, 'Spec_id', 5, '1', 'C', '1', '1', 12, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridData', '套餐名称', '套餐名称', 1600, 'item_spec', 6, '1', 'C', '1', '1', 50, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridData', '项目类型', '项目类型', 1200, 'Item_Type', 7, '1', 'C', '1', '1', 20, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridData', '提示', '提示', 700, 'stock_unit', 8, '1', 'C', '1', '1', 6, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridData', '定价', '定价', 1000, 'retail_price', 9, '1', 'N', '1', '1', 12, '0.00', '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridData', '收费价', '收费价', 1000, 'gathering_price', 10, '1', 'N', '1', '1', 12, '0.00', '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridData', '科室', '科室', 1200, 'item_office', 11, '1', 'C', '1', '1', 50, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridData', '数量', '数量', 700, 'input_number', 12, '0', 'N', '1', '1', 8, '0.##', '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridData', '单价', '单价', 1000, 'retail_st_price', 13, '0', 'N', '1', '1', 12, '0.00', '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_CheckGroup', 'GridData', '金额', '金额', 1000, 'buy_price_je', 14, '0', 'N', '1', '1', 12, '0.00', '1', '0');
