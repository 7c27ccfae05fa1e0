-- Demo results and diagnoses of the examination records of the past month for the clients 01, 0105 and 02,
-- which the group statistics count: saved result lines, one unsaved, and diseases of several departments.
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('3', '1016', '10000001', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('3', '1016', '10000002', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('3', '1016', '10000003', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('3', '1016', '10000004', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('3', '1016', '10000008', '', '', '', '', '1', '0');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('3', '1016', '10000001', '10000001');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('3', '1016', '10000003', '10000009');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('4', '1017', '10000001', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('4', '1017', '10000002', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('4', '1017', '10000003', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('4', '1017', '10000004', '', '', '', '', '1', '0');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('4', '1017', '10000001', '10000001');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('4', '1017', '10000002', '10000001');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('4', '1017', '10000003', '10000009');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('5', '1018', '10000001', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('5', '1018', '10000002', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('5', '1018', '10000006', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('5', '1018', '10000008', '', '', '', '', '1', '0');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('5', '1018', '10000003', '10000008');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('6', '1019', '10000001', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('6', '1019', '10000002', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('6', '1019', '10000003', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('6', '1019', '10000004', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('6', '1019', '10000005', '', '', '', '', '1', '0');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('6', '1019', '10000001', '10000002');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('6', '1019', '10000001', '10000004');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('8', '1010', '10000001', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('8', '1010', '10000002', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('8', '1010', '10000003', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('8', '1010', '10000006', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('8', '1010', '10000007', '', '', '', '', '1', '0');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('8', '1010', '10000001', '10000001');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('8', '1010', '10000003', '10000010');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('9', '1012', '10000001', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('9', '1012', '10000002', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('9', '1012', '10000008', '', '', '', '', '1', '0');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('9', '1012', '10000001', '10000003');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('9', '1012', '10000003', '10000012');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('10', '1014', '10000001', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('10', '1014', '10000002', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('10', '1014', '10000003', '', '', '', '', '1', '0');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('10', '1014', '10000004', '', '', '', '', '1', '0');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('10', '1014', '10000002', '10000006');
INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) VALUES ('10', '1014', '10000001', '10000004');
INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, item_value, value_memo, check_flag, check_YC)
VALUES ('5', '1018', '10000007', '', '', '', '', '0', NULL);
