-- The fee item dictionary's list (Frm_itemZD, GridItem): the row number, the hidden row key, then every
-- column the row filler writes; the five lookup columns are "O", the flags "B", the prices "N".
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '序号', '序号', 500, 'RId', 1, '1', 'C', '1', '1', NULL, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '编号', '编号', 700, 'UserId', 2, '1', 'N', '0', '1', NULL, '0', '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '类别编码', '类别编码', 1000, 'class_id', 3, '1', 'C', '1', '1', 12, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '类别', '类别', 1200, 'class_name', 4, '1', 'C', '1', '1', 50, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '排序号', '排序号', 700, 'user_id', 5, '0', 'C', '1', '1', 6, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '编码', '编码', 1000, 'item_id', 6, '0', 'C', '1', '1', 12, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '名称', '名称', 2000, 'item_name', 7, '0', 'C', '1', '1', 50, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '拼音码', '拼音码', 900, 'py', 8, '0', 'C', '1', '1', 20, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '数字码', '数字码', 900, 'custom_id', 9, '0', 'C', '1', '1', 12, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '所属科室', '所属科室', 1200, 'office_name', 10, '0', 'O', '1', '1', 50, NULL, '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '科室编码', '科室编码', 900, 'item_office', 11, '1', 'C', '0', '1', 12, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '检查类型', '检查类型', 1000, 'item_type', 12, '0', 'O', '1', '1', 20, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '类型编码', '类型编码', 600, 'item_type_id', 13, '1', 'C', '0', '1', 2, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '检查申请', '检查申请', 1200, 'item_spec', 14, '0', 'O', '1', '1', 50, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '提示信息', '提示信息', 900, 'retail_unit', 15, '0', 'O', '1', '1', 6, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '小包装提示', '小包装提示', 900, 'small_unit', 16, '0', 'O', '0', '1', 6, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '成本', '成本', 1000, 'buy_price', 17, '0', 'N', '1', '1', 12, '0.00', '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '政府限价', '政府限价', 1000, 'trade_price', 18, '0', 'N', '1', '1', 12, '0.00', '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '定价', '定价', 1000, 'retail_price', 19, '0', 'N', '1', '1', 12, '0.00', '1', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '餐前', '餐前', 600, 'Recipe_med', 20, '0', 'B', '1', '1', NULL, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '使用', '使用', 600, 'Log_out', 21, '0', 'B', '1', '1', NULL, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '描述', '描述', 1500, 'Item_memo', 22, '0', 'C', '1', '1', 50, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '登记人编码', '登记人编码', 800, 'Reg_oper', 23, '1', 'C', '0', '1', 12, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '登记人', '登记人', 900, 'Reg_operName', 24, '1', 'C', '1', '1', 50, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '登记日期', '登记日期', 1800, 'Reg_date', 25, '1', 'C', '1', '1', 19, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '变更人编码', '变更人编码', 800, 'Up_oper', 26, '1', 'C', '0', '1', 12, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '变更人', '变更人', 900, 'Up_operName', 27, '1', 'C', '1', '1', 50, NULL, '0', '0');
INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, FiledLong, FiledName, FiledNo, FiledReadOnly,
                           fileddatatype, FiledVISIBLE, FiledVISIBLET, FiledTxtLong, FiledFormat, FiledPrint, PrintSun)
VALUES ('Frm_itemzd', 'GridItem', '变更日期', '变更日期', 1800, 'Up_date', 28, '1', 'C', '1', '1', 19, NULL, '0', '0');
