-- Item class tree shared by fee items, examination items, item values and diseases. A child's code is its
-- parent's code plus the parent's child counter in four digits; the counter never goes down, and a code is
-- given out once only.
CREATE TABLE fz_pb_itemclass (
    UserId        IDENTITY,
    class_id      VARCHAR(33) NOT NULL UNIQUE,
    class_name    VARCHAR(50),
    class_top_id  VARCHAR(33),
    class_sort_id VARCHAR(33),
    py            VARCHAR(20),
    wb            VARCHAR(20),
    Class_Memo    VARCHAR(200),
    Account_No    INTEGER NOT NULL DEFAULT 1,
    class_MaxNo   INTEGER NOT NULL DEFAULT 0,
    Item_MaxNo    INTEGER NOT NULL DEFAULT 0
);

-- Classes with the name of their area.
CREATE VIEW fz_pb_view_itemclass AS
SELECT c.UserId, c.class_id, c.class_name, c.class_top_id, c.class_sort_id,
       (SELECT MAX(s.office_sort_name) FROM fz_pb_office_sort s WHERE s.office_sort_id = c.class_sort_id)
           AS class_sort_name,
       c.py, c.wb, c.Class_Memo AS class_memo, c.Account_No, c.class_MaxNo
FROM fz_pb_itemclass c;

-- Examination (check) types, application types and prompt texts of the fee items.
CREATE TABLE fz_pb_itemtype (
    UserId         IDENTITY,
    Item_type_id   VARCHAR(2),
    Item_type      VARCHAR(20),
    input_id       VARCHAR(12),
    py             VARCHAR(20),
    wb             VARCHAR(20),
    UserManage     VARCHAR(12),
    UserManageName VARCHAR(50),
    UserDate       VARCHAR(19)
);
CREATE INDEX ix_itemtype_code ON fz_pb_itemtype (Item_type_id);

CREATE TABLE fz_pb_itemsp (
    UserId         IDENTITY,
    Item_type_id   VARCHAR(12),
    Item_type      VARCHAR(50),
    input_id       VARCHAR(12),
    py             VARCHAR(20),
    wb             VARCHAR(20),
    UserDate       VARCHAR(19),
    UserManage     VARCHAR(12),
    UserManageName VARCHAR(50),
    Item_money     NUMERIC(18, 4),
    remark         VARCHAR(50)
);
CREATE INDEX ix_itemsp_code ON fz_pb_itemsp (Item_type_id);

CREATE TABLE fz_pb_package (
    UserId         IDENTITY,
    package_id     VARCHAR(12),
    package_name   VARCHAR(6),
    input_id       VARCHAR(12),
    py             VARCHAR(20),
    wb             VARCHAR(20),
    UserManage     VARCHAR(12),
    UserManageName VARCHAR(50),
    UserDate       VARCHAR(19)
);
CREATE INDEX ix_package_code ON fz_pb_package (package_id);

-- Fee items. Flags are the texts "1" and "0"; prices keep four decimals. class_id holds the longest class
-- code the class editor makes.
CREATE TABLE fz_pb_itemmain (
    UserId       IDENTITY,
    class_id     VARCHAR(33),
    item_id      VARCHAR(12),
    user_id      VARCHAR(6),
    item_name    VARCHAR(50),
    py           VARCHAR(20),
    custom_id    VARCHAR(12),
    log_out      VARCHAR(1) DEFAULT '1',
    item_office  VARCHAR(12),
    item_Spec    VARCHAR(50),
    item_type_id VARCHAR(2),
    item_type    VARCHAR(20),
    retail_unit  VARCHAR(6),
    buy_price    NUMERIC(18, 4) DEFAULT 0,
    trade_price  NUMERIC(18, 4) DEFAULT 0,
    retail_price NUMERIC(18, 4) DEFAULT 0,
    retail_base  NUMERIC(18, 4) DEFAULT 0,
    small_unit   VARCHAR(6),
    Recipe_med   VARCHAR(1) DEFAULT '0',
    Item_memo    VARCHAR(50),
    Reg_oper     VARCHAR(12),
    Reg_date     VARCHAR(19),
    Up_oper      VARCHAR(12),
    Up_date      VARCHAR(19)
);
CREATE INDEX ix_itemmain_class ON fz_pb_itemmain (class_id);
-- A code stands on one fee item only: both writers and every picker rely on it.
CREATE UNIQUE INDEX ux_itemmain_item_id ON fz_pb_itemmain (item_id) WHERE substr(class_id, 1, 1) = '1';
-- The numbering's greatest code without reading every item: generated codes zero-padded, the same
-- expression as the numbering's look-up.
CREATE INDEX ix_itemmain_numbered ON fz_pb_itemmain ((CASE WHEN substr(class_id, 1, 1) = '1' AND
    substr(item_id, 1, 1) = '1' AND RTRIM(item_id, '0123456789') = ''
    THEN substr('00000000000000000000' || item_id, LENGTH(item_id) + 1) END));
-- The numbering reads its greatest code through this view: the index's expression under a name, so
-- that the look-up carries no SQL of its own and still reads the end of the index.
CREATE VIEW fz_pb_itemmain_numbered AS
SELECT CASE WHEN substr(class_id, 1, 1) = '1' AND
    substr(item_id, 1, 1) = '1' AND RTRIM(item_id, '0123456789') = ''
    THEN substr('00000000000000000000' || item_id, LENGTH(item_id) + 1) END AS numbered_code
FROM fz_pb_itemmain;

-- The dictionary's list: every column of the table, the names of class, area, department and users, the
-- columns only the old select names (empty) and those the query dialog offers.
CREATE VIEW fz_pb_itemmain_view_itemmainZD AS
SELECT m.UserId, m.class_id, c.class_name, c.class_sort_id AS item_sort_id,
       (SELECT MAX(s.office_sort_name) FROM fz_pb_office_sort s WHERE s.office_sort_id = c.class_sort_id)
           AS item_sort_name,
       m.user_id, m.item_id, m.item_name, m.py, m.custom_id, m.log_out, m.item_office,
       (SELECT MAX(o.office_name) FROM fz_pb_office o WHERE o.office_id = m.item_office) AS office_name,
       m.item_Spec, m.item_type_id, m.item_type, m.retail_unit, m.buy_price, m.trade_price, m.retail_price,
       m.retail_base, m.small_unit, m.Recipe_med, m.Item_memo, m.Reg_oper, m.Reg_date, m.Up_oper, m.Up_date,
       r.dr_name AS Reg_operName, u.dr_name AS Up_operName,
       '' AS offer_usage, '' AS poison_name, '' AS medicine_name, '' AS once_dosage, '' AS recipe_type,
       '' AS big_unit, '' AS dr_unit, '' AS put_flag, '' AS medicare_use,
       m.custom_id AS input_id, m.Reg_date AS UserDate, r.dr_name AS UserManageName
FROM fz_pb_itemmain m
LEFT JOIN fz_pb_itemclass c ON c.class_id = m.class_id
LEFT JOIN fz_pb_dr r ON r.dr_id = m.Reg_oper
LEFT JOIN fz_pb_dr u ON u.dr_id = m.Up_oper;

-- What registration, the picker and the package lines read of a fee item.
CREATE VIEW fz_pb_itemmain_view_itemclass AS
SELECT m.class_id, c.class_name, c.class_sort_id, m.item_id, m.item_name, m.custom_id, m.py,
       m.item_Spec AS item_spec, m.item_type, m.retail_unit, m.buy_price, m.trade_price, m.retail_price,
       m.retail_base, m.small_unit
FROM fz_pb_itemmain m
LEFT JOIN fz_pb_itemclass c ON c.class_id = m.class_id;

-- Examination packages: one header per package, its code unique (the lines refer to it).
CREATE TABLE fz_pb_itemSpec (
    UserId         IDENTITY,
    Item_type_id   VARCHAR(12) UNIQUE,
    Item_type      VARCHAR(50),
    input_id       VARCHAR(12),
    py             VARCHAR(20),
    wb             VARCHAR(20),
    remark         VARCHAR(50),
    UserManage     VARCHAR(12),
    UserManageName VARCHAR(50),
    UserDate       VARCHAR(19),
    Item_money     NUMERIC(18, 4)
);

-- The fee items of each package, each with its price inside the package; an item stands once per package.
CREATE TABLE fz_pb_itemSpec_ledger (
    UserId       IDENTITY,
    Spec_id      VARCHAR(12),
    item_id      VARCHAR(12),
    retail_price NUMERIC(18, 4),
    Reg_oper     VARCHAR(12),
    Reg_date     VARCHAR(19),
    Up_oper      VARCHAR(12),
    Up_date      VARCHAR(19)
);
CREATE UNIQUE INDEX ux_itemspec_ledger_item ON fz_pb_itemSpec_ledger (Spec_id, item_id);

-- One row per package line with its package's name, its fee item's columns (retail_priceA the item's list
-- price, item_office and item_office_id its department code) and the names of the two users. Every join
-- meets at most one row: package codes, fee item codes of the fee item classes and user codes are unique.
-- The line's own columns keep their names, so that a record set on the view writes them back to the table.
CREATE VIEW fz_pb_view_Itemspec_ledger AS
SELECT l.UserId, l.item_id, l.Spec_id, s.Item_type AS Spec_Name, l.retail_price,
       l.Reg_oper, r.dr_name AS Reg_operName, l.Reg_date, l.Up_oper, u.dr_name AS Up_operName, l.Up_date,
       m.item_type, m.retail_unit, m.Item_memo AS item_memo, m.item_name, m.custom_id, m.py, '' AS wb,
       m.buy_price, m.trade_price, m.retail_price AS retail_priceA, m.item_office,
       m.item_office AS item_office_id
FROM fz_pb_itemSpec_ledger l
LEFT JOIN fz_pb_itemSpec s ON s.Item_type_id = l.Spec_id
LEFT JOIN fz_pb_itemmain m ON m.item_id = l.item_id AND substr(m.class_id, 1, 1) = '1'
LEFT JOIN fz_pb_dr r ON r.dr_id = l.Reg_oper
LEFT JOIN fz_pb_dr u ON u.dr_id = l.Up_oper;
