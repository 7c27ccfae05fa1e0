-- Examination device databases and the external system: the sources the device import and the data exchange
-- read (Connect_Type 0 devices, 2 the external system; logout 0 in use). ServerPassword holds the sealed
-- form the settings cipher writes, which is much longer than the password itself. a_id is the key every picker
-- and the connection dialog find a source by: one row per value.
CREATE TABLE fz_ch_device_setup (
    UserId           IDENTITY,
    a_id             INTEGER,
    a_name           VARCHAR(50),
    Connect_Type     INTEGER NOT NULL DEFAULT 0,
    logout           INTEGER NOT NULL DEFAULT 0,
    ServerType       VARCHAR(20),
    DataSource       VARCHAR(200),
    PortOn           VARCHAR(10),
    DataName         VARCHAR(200),
    ServerUserID     VARCHAR(50),
    ServerPassword   TEXT,
    ConnectionSource TEXT,
    SqlString        TEXT,
    SqlStringLedger  TEXT
);
CREATE UNIQUE INDEX ux_device_setup_id ON fz_ch_device_setup (a_id);

-- Examination items under the item class tree. Texts are as wide as the dictionary's save keeps them;
-- item_office holds a whole department code, class_id the longest class code the class editor makes. The
-- bounds are texts as the dictionary formats them ("5.", "3.5"). Log_out 1 = in use. User_Id and Log_out are
-- numbers, so sort numbers order 9 before 10.
CREATE TABLE fz_ch_CheckItem (
    UserId           IDENTITY,
    class_id         VARCHAR(33),
    item_id          VARCHAR(12),
    item_code        VARCHAR(25),
    item_name        VARCHAR(25),
    User_Id          DOUBLE PRECISION DEFAULT 0,
    custom_id        VARCHAR(12),
    py               VARCHAR(20),
    poison_id        VARCHAR(8),
    poison_name      VARCHAR(50),
    item_office      VARCHAR(12),
    item_type_id     VARCHAR(20),
    item_spec        VARCHAR(20),
    retail_unit      VARCHAR(6),
    value_max_M      VARCHAR(20),
    value_min_M      VARCHAR(20),
    value_max_W      VARCHAR(20),
    value_min_W      VARCHAR(20),
    max_info         VARCHAR(10),
    min_info         VARCHAR(10),
    small_unit       VARCHAR(6),
    check_gender_id  VARCHAR(6),
    check_marital_id VARCHAR(6),
    check_marital    VARCHAR(6),
    Log_out          INTEGER DEFAULT 1,
    Item_memo        VARCHAR(25),
    Reg_oper         VARCHAR(12),
    Reg_date         VARCHAR(19),
    Up_oper          VARCHAR(12),
    Up_date          VARCHAR(19)
);
-- A code names one item: result entry, the value list and the reports find items by it.
CREATE UNIQUE INDEX ux_checkitem_item_id ON fz_ch_CheckItem (item_id);
-- The statistics' names take every line's department from the index alone.
CREATE INDEX ix_checkitem_item_office ON fz_ch_CheckItem (item_id, item_office);
CREATE INDEX ix_checkitem_class ON fz_ch_CheckItem (class_id);
-- The numbering's greatest code, as for the fee items.
CREATE INDEX ix_checkitem_numbered ON fz_ch_CheckItem ((CASE WHEN substr(class_id, 1, 1) = '1' AND
    substr(item_id, 1, 1) = '1' AND RTRIM(item_id, '0123456789') = ''
    THEN substr('00000000000000000000' || item_id, LENGTH(item_id) + 1) END));
-- The numbering reads its greatest code through this view: the index's expression under a name, so
-- that the look-up carries no SQL of its own and still reads the end of the index.
CREATE VIEW fz_ch_CheckItem_numbered AS
SELECT CASE WHEN substr(class_id, 1, 1) = '1' AND
    substr(item_id, 1, 1) = '1' AND RTRIM(item_id, '0123456789') = ''
    THEN substr('00000000000000000000' || item_id, LENGTH(item_id) + 1) END AS numbered_code
FROM fz_ch_CheckItem;

-- The item dictionary's list: every column of the table, the names of class, department, fee item and
-- users, and the columns only the old select names (Null).
CREATE VIEW fz_ch_view_CheckItemch AS
SELECT i.UserId, i.class_id,
       (SELECT MAX(c.class_name) FROM fz_pb_itemclass c WHERE c.class_id = i.class_id) AS class_name,
       NULL AS item_sort_id, NULL AS item_sort_name,
       i.item_code, i.item_id, i.item_name, i.py, i.custom_id, NULL AS Wb, i.User_Id, i.Log_out AS log_out,
       i.item_office,
       (SELECT MAX(o.office_name) FROM fz_pb_office o WHERE o.office_id = i.item_office) AS office_name,
       NULL AS offer_usage, i.item_type_id AS item_type_Id,
       (SELECT MAX(m.item_name) FROM fz_pb_itemmain m WHERE m.item_id = i.item_type_id) AS item_type,
       i.item_spec, i.poison_id, i.poison_name, NULL AS medicine_name, i.check_marital, NULL AS once_dosage,
       NULL AS recipe_type, NULL AS big_unit, i.retail_unit, i.value_max_M, i.value_min_M, i.value_max_W,
       i.value_min_W, i.max_info, i.min_info, i.small_unit, i.check_gender_id, i.check_marital_id,
       NULL AS dr_unit, NULL AS put_flag, NULL AS medicare_use, NULL AS Recipe_med, i.Item_memo, i.Reg_date,
       i.Reg_oper,
       (SELECT MAX(r.dr_name) FROM fz_pb_dr r WHERE r.dr_id = i.Reg_oper) AS Reg_operName,
       i.Up_date, i.Up_oper,
       (SELECT MAX(u.dr_name) FROM fz_pb_dr u WHERE u.dr_id = i.Up_oper) AS Up_operName,
       i.Reg_date AS UserDate,
       (SELECT MAX(r.dr_name) FROM fz_pb_dr r WHERE r.dr_id = i.Reg_oper) AS UserManageName
FROM fz_ch_CheckItem i;

-- The result texts recorded for each item, learnt by result entry when it saves a text the item does not have
-- yet, and corrected, ordered and withdrawn in the value dictionary. item_value is as wide as the result it
-- comes from (results are stored uncut); log_out 1 = withdrawn (the opposite sense of the item's Log_out).
CREATE TABLE fz_ch_CheckItem_value (
    UserId     IDENTITY,
    item_id    VARCHAR(12),
    item_value TEXT,
    order_id   DOUBLE PRECISION DEFAULT 0,
    log_out    INTEGER NOT NULL DEFAULT 0,
    py         VARCHAR(20) DEFAULT '',
    input_id   VARCHAR(12),
    reg_oper   VARCHAR(12),
    reg_date   VARCHAR(19),
    up_oper    VARCHAR(12),
    up_date    VARCHAR(19)
);
-- One row per item and text: result entry learns a text only when it is absent, also when two desks save
-- the same new text at once; the value picker reads by it.
CREATE UNIQUE INDEX ux_checkitem_value_item ON fz_ch_CheckItem_value (item_id, item_value);

-- The value dictionary's list: one row per value, with its item's class, names and department (joined by the
-- item code); the flag and the dates are the value's own.
CREATE VIEW fz_ch_view_CheckItem_value AS
SELECT v.UserId, v.item_id, v.item_value, v.order_id, v.log_out, v.reg_date AS Reg_date, v.reg_oper AS Reg_oper,
       v.up_date AS Up_date, v.up_oper AS Up_oper,
       i.class_id,
       (SELECT MAX(c.class_name) FROM fz_pb_itemclass c WHERE c.class_id = i.class_id) AS class_name,
       i.item_name, i.item_office,
       (SELECT MAX(o.office_name) FROM fz_pb_office o WHERE o.office_id = i.item_office) AS office_name,
       i.item_type_id AS item_type_Id,
       (SELECT MAX(m.item_name) FROM fz_pb_itemmain m WHERE m.item_id = i.item_type_id) AS item_type,
       i.retail_unit, i.User_Id, i.py, i.custom_id, i.Item_memo,
       (SELECT MAX(r.dr_name) FROM fz_pb_dr r WHERE r.dr_id = v.reg_oper) AS Reg_operName,
       (SELECT MAX(u.dr_name) FROM fz_pb_dr u WHERE u.dr_id = v.up_oper) AS Up_operName,
       NULL AS item_sort_id, NULL AS item_sort_name, NULL AS Wb, NULL AS offer_usage,
       v.reg_date AS UserDate,
       (SELECT MAX(r.dr_name) FROM fz_pb_dr r WHERE r.dr_id = v.reg_oper) AS UserManageName
FROM fz_ch_CheckItem_value v
LEFT JOIN fz_ch_CheckItem i ON i.item_id = v.item_id;
