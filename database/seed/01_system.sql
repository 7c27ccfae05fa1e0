INSERT INTO fz_pb_version_woorbook (module_name, version_number) VALUES ('health_check', 'v20261218');

INSERT INTO fz_med_out_max_id (MAX_id) VALUES (0);
INSERT INTO fz_ao_info_max_id (MAX_id) VALUES (0);
INSERT INTO fz_ao_invoice_max_id (MAX_id) VALUES (0);
INSERT INTO fz_ch_CheckTable_Max_Id (MAX_id) VALUES (0);
INSERT INTO fz_pb_Office_Max_Id (Max_id) VALUES (0);

-- Bar codes of examination orders: eight digits, no prefix.
INSERT INTO fz_pb_Table_MaxId (Table_Name, MAX_ID, MAX_Length, MAX_Caption, Edit_Time)
VALUES ('fz_med_out_barId', 0, 8, '', NULL);

-- "1": bar codes are typed at registration; anything else: numbered from the counter above.
INSERT INTO fz_sys_setup (sys_Name, sys_value) VALUES ('fz_med_out_barid', '0');
-- User codes that receive every right at login, comma separated.
INSERT INTO fz_sys_setup (sys_Name, sys_value) VALUES ('admin_codes', '6385,7214');
-- The revision the views are at: a database made before a view changed gets it anew at the next login.
INSERT INTO fz_sys_setup (sys_Name, sys_value) VALUES ('view_revision', '1');

INSERT INTO fz_pb_CorpLogin (Corp_Id, User_id, Corp_Name, Corp_Caption, Corp_address, Corporation, Corp_taxOn,
                             Corp_Bank, Corp_account, Corp_Tel, Corp_EMail, Corp_Domain)
VALUES (0, 0, '', '', '', '', '', '', '', '', '', '');

-- The root of the area tree and the system area under it.
INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, office_sort_top_id, py, wb, remark, MaxNo)
VALUES ('1', '体检中心', '0', 'TJZX', '', '', 1);
INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, office_sort_top_id, py, wb, remark, MaxNo)
VALUES ('101', '系统', '1', 'XT', '', '', 0);
