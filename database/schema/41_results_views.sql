-- Result entry's views over the examination item and disease dictionaries (fz_ch_CheckItem, fz_ch_checkBz):
-- they run after the files that create those tables.

-- One row per result line with its item and the value of the latest device download for it; LOG_OUT is
-- the item's in-use flag as text.
CREATE VIEW fz_ch_view_CheckTable_Ledger_Device AS
SELECT l.UserId, l.out_id, l.Check_id, l.item_id, l.item_value, l.value_memo, l.item_valueA, l.check_flag,
       l.check_YC, i.class_id, i.item_office, i.User_Id AS User_id, i.item_name, i.custom_id, i.py, i.item_spec,
       i.item_type_id,
       (SELECT MIN(m.item_name) FROM fz_pb_itemmain m WHERE m.item_id = i.item_type_id) AS item_type,
       i.retail_unit, l.value_max, l.value_min, i.max_info, i.min_info, i.small_unit,
       (SELECT d.item_value FROM fz_ch_Device_loadData_ledger d
        JOIN fz_ch_Device_LoadData h ON h.Device_id = d.Device_id AND h.Check_id = d.Check_id
        WHERE d.Check_id = l.out_id AND d.item_id = l.item_id
        ORDER BY h.payout_time DESC, d.UserId DESC LIMIT 1) AS D_item_value,
       (SELECT d.item_valueA FROM fz_ch_Device_loadData_ledger d
        JOIN fz_ch_Device_LoadData h ON h.Device_id = d.Device_id AND h.Check_id = d.Check_id
        WHERE d.Check_id = l.out_id AND d.item_id = l.item_id
        ORDER BY h.payout_time DESC, d.UserId DESC LIMIT 1) AS D_item_valueA,
       CAST(i.Log_out AS VARCHAR(12)) AS LOG_OUT
FROM fz_ch_checkTable_Ledger l
LEFT JOIN fz_ch_CheckItem i ON i.item_id = l.item_id;

-- The departments' diagnoses with the disease's name and advice.
CREATE VIEW fz_ch_view_CheckKsTableL AS
SELECT k.UserId, k.Check_id, k.Check_office_id, k.item_id,
       (SELECT MIN(b.item_name) FROM fz_ch_checkBz b WHERE b.item_id = k.item_id) AS item_Name, k.out_id,
       k.reg_office, k.reg_oper, k.reg_date, k.up_oper, k.up_date,
       (SELECT MIN(b.Jy_info) FROM fz_ch_checkBz b WHERE b.item_id = k.item_id) AS Jy_info
FROM fz_ch_CheckKsTable_ledger k;

-- The examination items an order calls for: those of the fee items on its lines, each once.
CREATE VIEW fz_ch_View_CheckItemOut AS
SELECT DISTINCT l.out_id, i.item_id, i.item_name, i.class_id,
       (SELECT MIN(c.class_name) FROM fz_pb_itemclass c WHERE c.class_id = i.class_id) AS class_name,
       i.item_type_id,
       (SELECT MIN(m.item_name) FROM fz_pb_itemmain m WHERE m.item_id = i.item_type_id) AS item_type,
       i.custom_id, i.py, i.item_spec, i.retail_unit, i.value_max_M, i.value_min_M, i.value_max_W, i.value_min_W,
       i.max_info, i.min_info, i.small_unit, i.check_gender_id, i.check_marital_id, i.check_marital,
       i.User_Id AS User_id, i.item_office,
       (SELECT MIN(o.office_name) FROM fz_pb_office o WHERE o.office_id = i.item_office) AS office_name,
       i.Item_memo AS item_memo
FROM fz_med_out_ledger l
JOIN fz_ch_CheckItem i ON i.item_type_id = l.item_id;

-- The examination report's result lines: each line with its item, its department and the department row
-- that saved it (doctor and time). value_m is the normal range as one text ("90-139", "≤4", "≥60"), the
-- bounds without the dictionary's trailing point; office_name_type heads the lines of one item type;
-- item_image_reduce stays empty (no item keeps a picture); log_out is the item's in-use flag as text.
CREATE VIEW fz_ch_view_checkTable_Ledger_bg AS
SELECT l.UserId, l.out_id, l.Check_id, l.item_id, i.item_code, l.item_value, l.value_memo, l.item_valueA,
       l.check_flag, l.check_YC, i.class_id, i.item_office,
       (SELECT MIN(o.office_name) FROM fz_pb_office o WHERE o.office_id = i.item_office) AS item_office_name,
       i.User_Id AS User_id, i.item_name, i.custom_id, i.py, i.item_spec, i.item_type_id,
       (SELECT MIN(m.item_name) FROM fz_pb_itemmain m WHERE m.item_id = i.item_type_id) AS item_type,
       i.retail_unit, l.value_max, l.value_min,
       CASE WHEN COALESCE(l.value_min, '') <> '' AND COALESCE(l.value_max, '') <> ''
                THEN RTRIM(l.value_min, '.') || '-' || RTRIM(l.value_max, '.')
            WHEN COALESCE(l.value_max, '') <> '' THEN '≤' || RTRIM(l.value_max, '.')
            WHEN COALESCE(l.value_min, '') <> '' THEN '≥' || RTRIM(l.value_min, '.')
            ELSE '' END AS value_m,
       i.max_info, i.min_info, i.small_unit, k.Check_oper_id, k.Check_oper, k.Check_time,
       COALESCE((SELECT MIN(o.office_name) FROM fz_pb_office o WHERE o.office_id = i.item_office), '') || '：' ||
           COALESCE((SELECT MIN(m.item_name) FROM fz_pb_itemmain m WHERE m.item_id = i.item_type_id), '')
           AS office_name_type,
       CAST(NULL AS VARCHAR(200)) AS item_image_reduce,
       CAST(i.Log_out AS VARCHAR(12)) AS log_out
FROM fz_ch_checkTable_Ledger l
LEFT JOIN fz_ch_CheckItem i ON i.item_id = l.item_id
LEFT JOIN fz_ch_CheckKsTable k ON k.out_id = l.out_id AND k.Check_office_id = i.item_office;

-- The examination list: one row per examination record (UserId its key) with its examinee's registration,
-- also for a record whose order is gone.
CREATE VIEW fz_ch_View_CheckTable AS
SELECT c.UserId, c.Check_id, c.out_id, o.bar_id, c.payout_office_id, c.payout_office, c.Check_oper_id,
       c.Check_oper, c.payout_oper_id, c.payout_oper, c.payout_time, c.Check_ZJ, c.Check_JY, c.Check_ZJ1,
       c.Check_JY1, c.Check_ZJ2, c.Check_JY2, c.Check_Over, c.Check_A, c.Check_B, c.Check_C, o.Info_id,
       o.Client_id, o.Client_Name, o.Buyer, o.CheckSex, o.NL, c.Check_Review, c.Review_Oper_id, c.Review_Oper,
       c.Check_Review_time, c.Sys_Synchronous
FROM fz_ch_CheckTable c
LEFT JOIN fz_med_out o ON o.out_id = c.out_id;

-- The examination items that carry an external code, one row per item: the upload sends only their results.
CREATE VIEW fz_ch_view_CheckItem_itemCode_unique AS
SELECT i.item_id
FROM fz_ch_CheckItem i
WHERE TRIM(COALESCE(i.item_code, '')) <> ''
GROUP BY i.item_id;

-- The past diseases of the inquiry with the inquiry doctor of their record. Diseases carry no external
-- code: the disease's own code stands for it, ordered by the disease's User_Id.
CREATE VIEW fz_ch_view_checktable_ask_bz_ledger AS
SELECT b.SysId, b.out_id, b.Check_id, b.item_id, b.item_name, b.Check_Date, b.Check_Unit, b.check_QY,
       (SELECT MIN(c.Ask_oper_id) FROM fz_ch_CheckTable c WHERE c.out_id = b.out_id) AS Ask_oper_id,
       (SELECT MIN(c.Ask_oper) FROM fz_ch_CheckTable c WHERE c.out_id = b.out_id) AS Ask_oper,
       b.up_oper_id, b.up_oper, b.up_date, b.log_out,
       (SELECT MIN(d.User_Id) FROM fz_ch_checkBz d WHERE d.item_id = b.item_id) AS Order_id,
       b.item_id AS item_code
FROM fz_ch_checktable_ask_bz_ledger b;

-- The symptoms of the inquiry with the inquiry doctor of their record and the code-list row's order and
-- external code.
CREATE VIEW fz_ch_view_checktable_ask_status_ledger AS
SELECT s.SysId, s.out_id, s.Check_id, s.item_id, s.item_name, s.Status_Date, s.Remarks,
       (SELECT MIN(c.Ask_oper_id) FROM fz_ch_CheckTable c WHERE c.out_id = s.out_id) AS Ask_oper_id,
       (SELECT MIN(c.Ask_oper) FROM fz_ch_CheckTable c WHERE c.out_id = s.out_id) AS Ask_oper,
       s.up_oper_id, s.up_oper, s.up_date, s.log_out,
       (SELECT MIN(z.order_id) FROM fz_ch_zdcheck_status z WHERE z.item_id = s.item_id) AS Order_id,
       (SELECT MIN(z.item_code) FROM fz_ch_zdcheck_status z WHERE z.item_id = s.item_id) AS item_code
FROM fz_ch_checktable_ask_status_ledger s;
