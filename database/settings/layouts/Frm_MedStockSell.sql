-- The registration window's item grid (Frm_MedStockSell, GridData): the line number, the typed code and
-- quantity (editable), the item, its prices and the package that brought it; two hidden amount columns.
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockSell', 'GridData', '序号', '序号', 500, 'rid', 1, '1', 'C', '1', '1', NULL, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockSell', 'GridData', '编码', '编码', 1200, 'input_Item', 2, '0', 'C', '1', '1', 12, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockSell', 'GridData', '项目编码', '项目编码', 1100, 'Item_Id', 3, '1', 'C', '1', '1', 12, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockSell', 'GridData', '项目名称', '项目名称', 2200, 'Item_Name', 4, '1', 'C', '1', '1', 50, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockSell', 'GridData', '项目类型', '项目类型', 1200, 'Item_Type', 5, '1', 'C', '1', '1', 20, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockSell', 'GridData', '提示', '提示', 700, 'stock_unit', 6, '1', 'C', '1', '1', 6, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockSell', 'GridData', '数量', '数量', 700, 'input_number', 7, '0', 'N', '1', '1', 8, '0.##', '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockSell', 'GridData', '定价', '定价', 1000, 'retail_price', 8, '1', 'N', '1', '1', 12, '0.00', '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockSell', 'GridData', '收费价', '收费价', 1000, 'gathering_price', 9, '1', 'N', '1', '1', 12, '0.00', '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockSell', 'GridData', '套餐编码', '套餐编码', 900, 'Spec_id', 10, '1', 'C', '1', '1', 12, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockSell', 'GridData', '套餐名称', '套餐名称', 1600, 'item_spec', 11, '1', 'C', '1', '1', 50, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockSell', 'GridData', '科室', '科室', 1200, 'item_office', 12, '1', 'C', '1', '1', 50, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockSell', 'GridData', '单价', '单价', 1000, 'retail_st_price', 13, '1', 'N', '0', '1', 12, '0.00', '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_MedStockSell', 'GridData', '金额', '金额', 1000, 'buy_price_je', 14, '1', 'N', '0', '1', 12, '0.00', '1', '0');
