-- The clearing sets. PLAYY: business data (orders and their lines, archive, receipts, examination records)
-- with the counters they draw from set back to 0. PLAYsysY: settings and dictionaries (fee items, classes,
-- examination items and values, diseases, packages, code lists, clients, devices). Users, rights, areas and
-- departments belong to neither.
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_checktable_ask_status_ledger', 'fz_ch_checktable_ask_status_ledger', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_checktable_ask_bz_ledger', 'fz_ch_checktable_ask_bz_ledger', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_checktable_ask_other_ledger', 'fz_ch_checktable_ask_other_ledger', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_checktable_ask_hazardous_ledger', 'fz_ch_checktable_ask_hazardous_ledger', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_CheckKsTable_ledger', 'fz_ch_CheckKsTable_ledger', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_CheckKsTable', 'fz_ch_CheckKsTable', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_Device_loadData_ledger', 'fz_ch_Device_loadData_ledger', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_Device_LoadData', 'fz_ch_Device_LoadData', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_checkTable_Ledger', 'fz_ch_checkTable_Ledger', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_CheckTable', 'fz_ch_CheckTable', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ao_invoice_ledger', 'fz_ao_invoice_ledger', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ao_invoice', 'fz_ao_invoice', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_med_out_ledger', 'fz_med_out_ledger', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_med_out', 'fz_med_out', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ao_info', 'fz_ao_info', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('UPDATE fz_med_out_max_id SET MAX_id = 0', 'fz_med_out_max_id', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('UPDATE fz_ao_info_max_id SET MAX_id = 0', 'fz_ao_info_max_id', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('UPDATE fz_ao_invoice_max_id SET MAX_id = 0', 'fz_ao_invoice_max_id', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('UPDATE fz_ch_CheckTable_Max_Id SET MAX_id = 0', 'fz_ch_CheckTable_Max_Id', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('UPDATE fz_pb_Table_MaxId SET MAX_ID = 0', 'fz_pb_Table_MaxId', 1, 0);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_pb_itemSpec_ledger', 'fz_pb_itemSpec_ledger', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_pb_itemSpec', 'fz_pb_itemSpec', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_pb_itemmain', 'fz_pb_itemmain', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_pb_package', 'fz_pb_package', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_pb_itemsp', 'fz_pb_itemsp', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_pb_itemtype', 'fz_pb_itemtype', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_pb_itemclass', 'fz_pb_itemclass', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_CheckItem_value', 'fz_ch_CheckItem_value', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_CheckItem', 'fz_ch_CheckItem', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_device_setup', 'fz_ch_device_setup', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_checkBz', 'fz_ch_checkBz', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_zdCheckBzType', 'fz_ch_zdCheckBzType', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_checktable_checkvalue', 'fz_ch_checktable_checkvalue', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_zdcheck_status', 'fz_ch_zdcheck_status', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_zdcheck_hazardous', 'fz_ch_zdcheck_hazardous', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_zdcheck_other_ys_type', 'fz_ch_zdcheck_other_ys_type', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_zdcheck_other_js_type', 'fz_ch_zdcheck_other_js_type', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_Pb_CheckType', 'fz_Pb_CheckType', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_pb_InvoiceType', 'fz_pb_InvoiceType', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_Pb_CheckSex', 'fz_Pb_CheckSex', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_pb_check_marital', 'fz_pb_check_marital', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_ch_valueUnit', 'fz_ch_valueUnit', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_pb_client', 'fz_pb_client', 0, 1);
INSERT INTO fz_sys_table (TableSql, TableName, PLAYY, PLAYsysY) VALUES ('DELETE FROM fz_pb_BalanceType', 'fz_pb_BalanceType', 0, 1);
