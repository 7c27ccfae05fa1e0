-- Group statistics: the rows the count reports and the disease charts count, each with the examination's
-- payout time, client, examinee and sex taken from the examination list, so every report counts alike.

-- One row per saved result line of an examination: the rows the item report counts. The count groups them
-- by item before it looks up each item's department and name. SQLite keeps the order of a CROSS JOIN: an
-- examination and its client are read before its lines, so one client's count reads only that client's lines.
CREATE VIEW fz_ch_view_BgCheckItem_lines AS
SELECT l.UserId, l.Check_id, l.out_id, l.item_id, v.Client_id AS client_id, v.payout_time, v.Buyer, v.CheckSex
FROM fz_ch_View_CheckTable v
CROSS JOIN fz_ch_checkTable_Ledger l
WHERE l.out_id = v.out_id AND l.check_flag = '1';

-- The same rows with their item's department.
CREATE VIEW fz_ch_view_BgCheckItem_ledger AS
SELECT x.UserId, x.Check_id, x.out_id, i.item_office,
       (SELECT MAX(o.office_name) FROM fz_pb_office o WHERE o.office_id = i.item_office) AS office_name,
       x.item_id, i.item_name, x.client_id, x.payout_time, x.Buyer, x.CheckSex
FROM fz_ch_view_BgCheckItem_lines x
LEFT JOIN fz_ch_CheckItem i ON i.item_id = x.item_id;

-- One row per disease a department recorded in an examination; the department is the recording one.
CREATE VIEW fz_ch_view_BgCheckBz_ledger AS
SELECT k.UserId, v.Check_id, k.out_id, k.Check_office_id AS item_office,
       (SELECT MAX(o.office_name) FROM fz_pb_office o WHERE o.office_id = k.Check_office_id) AS office_name,
       k.item_id, b.item_name, v.Client_id AS client_id, v.payout_time, v.Buyer, v.CheckSex
FROM fz_ch_CheckKsTable_ledger k
JOIN fz_ch_View_CheckTable v ON v.out_id = k.out_id
LEFT JOIN fz_ch_checkBz b ON b.item_id = k.item_id AND b.item_id <> '';

-- The trees beside the reports: the item classes, each examination item or disease under its class. An item's
-- node key carries its class, so it never meets a class code.
CREATE VIEW fz_ch_view_BgCheckItemTree AS
SELECT c.UserId, c.class_id AS item_id, c.class_name AS ITEM_NAME, c.class_top_id AS item_type, c.py
FROM fz_pb_itemclass c
WHERE c.Account_No = 1
UNION ALL
SELECT i.UserId, i.class_id || '.' || i.item_id AS item_id, i.item_name AS ITEM_NAME, i.class_id AS item_type,
       i.py
FROM fz_ch_CheckItem i
JOIN fz_pb_itemclass c ON c.class_id = i.class_id AND c.Account_No = 1;

CREATE VIEW fz_ch_view_BGcherkBzTree AS
SELECT c.UserId, c.class_id AS item_id, c.class_name AS ITEM_NAME, c.class_top_id AS item_type, c.py
FROM fz_pb_itemclass c
WHERE c.Account_No = 1
UNION ALL
SELECT b.UserId, b.class_id || '.' || b.item_id AS item_id, b.item_name AS ITEM_NAME, b.class_id AS item_type,
       b.py
FROM fz_ch_checkBz b
JOIN fz_pb_itemclass c ON c.class_id = b.class_id AND c.Account_No = 1;

-- The reports pick one client's examinations.
CREATE INDEX ix_med_out_client_id ON fz_med_out (Client_id);
