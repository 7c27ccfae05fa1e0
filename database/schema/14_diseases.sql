-- Disease types: the code list the disease dictionary's type lookups read and only the type list writes.
CREATE TABLE fz_ch_zdCheckBzType (
    UserId         IDENTITY,
    Item_type_id   VARCHAR(20),
    Item_type      VARCHAR(50),
    input_id       VARCHAR(12),
    py             VARCHAR(20),
    wb             VARCHAR(20),
    UserManage     VARCHAR(12),
    UserManageName VARCHAR(50),
    UserDate       VARCHAR(19)
);
CREATE INDEX ix_checkbztype_code ON fz_ch_zdCheckBzType (Item_type_id);

-- Diseases, filed under the item class tree, each with its department, type, explanation and advice. The
-- flags keep the grid's check states (1 ticked, 2 cleared, 0 none); a flag is set exactly when it holds 1.
-- class_id holds the longest class code the class editor makes.
CREATE TABLE fz_ch_checkBz (
    UserId       IDENTITY,
    class_id     VARCHAR(33),
    item_id      VARCHAR(12),
    item_name    VARCHAR(50),
    User_Id      VARCHAR(12),
    custom_id    VARCHAR(12),
    py           VARCHAR(20),
    item_office  VARCHAR(12),
    item_type_id VARCHAR(20),
    item_spec    VARCHAR(20),
    Jy_info      TEXT,
    Zj_info      TEXT,
    id_level     INTEGER DEFAULT 0,
    id_state     INTEGER DEFAULT 0,
    put_flag     INTEGER DEFAULT 0,
    int_flag     INTEGER DEFAULT 0,
    Log_out      INTEGER DEFAULT 1,
    Item_memo    VARCHAR(50),
    Reg_oper     VARCHAR(12),
    Reg_date     VARCHAR(19),
    Up_oper      VARCHAR(12),
    Up_date      VARCHAR(19)
);
-- A typed code stands on one disease only; generated codes rely on it as well.
CREATE UNIQUE INDEX ux_checkbz_item_id ON fz_ch_checkBz (item_id) WHERE item_id <> '';
CREATE INDEX ix_checkbz_class ON fz_ch_checkBz (class_id);
-- The numbering's greatest code, as for the fee items.
CREATE INDEX ix_checkbz_numbered ON fz_ch_checkBz ((CASE WHEN substr(class_id, 1, 1) = '1' AND
    substr(item_id, 1, 1) = '1' AND RTRIM(item_id, '0123456789') = ''
    THEN substr('00000000000000000000' || item_id, LENGTH(item_id) + 1) END));
-- The numbering reads its greatest code through this view: the index's expression under a name, so
-- that the look-up carries no SQL of its own and still reads the end of the index.
CREATE VIEW fz_ch_checkBz_numbered AS
SELECT CASE WHEN substr(class_id, 1, 1) = '1' AND
    substr(item_id, 1, 1) = '1' AND RTRIM(item_id, '0123456789') = ''
    THEN substr('00000000000000000000' || item_id, LENGTH(item_id) + 1) END AS numbered_code
FROM fz_ch_checkBz;
-- Result entry reads the diseases of one department in this order.
CREATE INDEX ix_checkbz_office ON fz_ch_checkBz (item_office, User_Id, item_id);

-- The dictionary's list, one row per disease: the names of class, department, type and users looked up one
-- by one, the fee-item columns diseases do not have as Null, and the columns the query dialog offers.
CREATE VIEW fz_ch_view_checkBz AS
SELECT b.UserId, b.class_id, b.item_id, b.item_name, b.User_Id, b.custom_id, b.py, b.item_office,
       b.item_type_id, b.item_spec, b.Jy_info, b.Zj_info, b.id_level, b.id_state, b.put_flag, b.int_flag,
       b.Log_out, b.Item_memo, b.Reg_oper, b.Reg_date, b.Up_oper, b.Up_date,
       (SELECT MAX(c.class_name) FROM fz_pb_itemclass c WHERE c.class_id = b.class_id) AS class_name,
       (SELECT MAX(o.office_name) FROM fz_pb_office o WHERE o.office_id = b.item_office) AS office_name,
       (SELECT MAX(t.Item_type) FROM fz_ch_zdCheckBzType t WHERE t.Item_type_id = b.item_type_id)
           AS Item_type,
       (SELECT MAX(r.dr_name) FROM fz_pb_dr r WHERE r.dr_id = b.Reg_oper) AS Reg_operName,
       (SELECT MAX(u.dr_name) FROM fz_pb_dr u WHERE u.dr_id = b.Up_oper) AS Up_operName,
       CAST(NULL AS VARCHAR(20)) AS wb,
       CAST(NULL AS VARCHAR(50)) AS offer_usage, CAST(NULL AS VARCHAR(50)) AS poison_name,
       CAST(NULL AS VARCHAR(50)) AS medicine_name, CAST(NULL AS VARCHAR(50)) AS recipe_type,
       CAST(NULL AS VARCHAR(12)) AS total_id, CAST(NULL AS VARCHAR(12)) AS ao_total_id,
       CAST(NULL AS VARCHAR(12)) AS charge_sort_id, CAST(NULL AS VARCHAR(12)) AS ao_charge_sort_id,
       b.item_office AS office_id, b.custom_id AS input_id, b.Reg_date AS UserDate,
       (SELECT MAX(r.dr_name) FROM fz_pb_dr r WHERE r.dr_id = b.Reg_oper) AS UserManageName
FROM fz_ch_checkBz b;
