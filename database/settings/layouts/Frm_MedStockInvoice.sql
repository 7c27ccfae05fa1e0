-- The charging and refund windows' line grid: one layout for both windows, display only. The print flag is
-- set on the columns the receipt print can fill from the receipt lines.
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockInvoice', 'GridData', '序号', '序号', 500, 'rid', 1, '1', 'C', '1', '1', NULL, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockInvoice', 'GridData', '记录号', '记录号', 800, 'record_id', 2, '1', 'C', '0', '1', NULL, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockInvoice', 'GridData', '科室记录号', '科室记录号', 800, 'dep_record_id', 3, '1', 'C', '0', '1', NULL, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockInvoice', 'GridData', '项目编码', '项目编码', 1200, 'Item_Id', 4, '1', 'C', '1', '1', NULL, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockInvoice', 'GridData', '项目名称', '项目名称', 2400, 'Item_Name', 5, '1', 'C', '1', '1', NULL, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockInvoice', 'GridData', '规格', '规格', 1500, 'item_spec', 6, '1', 'C', '1', '1', NULL, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockInvoice', 'GridData', '项目类型', '项目类型', 1000, 'Item_Type', 7, '1', 'C', '1', '1', NULL, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockInvoice', 'GridData', '提示', '提示', 600, 'in_unit', 8, '1', 'C', '1', '1', NULL, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockInvoice', 'GridData', '数量', '数量', 600, 'in_number', 9, '1', 'N', '1', '1', NULL, '0', '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockInvoice', 'GridData', '单价', '单价', 1000, 'retail_price', 10, '1', 'N', '1', '1', NULL, '0.00', '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockInvoice', 'GridData', '实收单价', '实收单价', 1000, 'gathering_price', 11, '1', 'N', '1', '1', NULL, '0.00', '1', '0');
