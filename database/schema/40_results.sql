-- Result entry: the examination record of an order, its result lines, the department rows and diagnoses,
-- the inquiry record (hazards, other history, past diseases, symptoms) and the values downloaded from the
-- examination devices. out_id has the type of fz_med_out.out_id everywhere.

-- The result code lists result entry chooses from: conclusions, inquiry symptoms, occupational hazards.
CREATE TABLE fz_ch_checktable_checkvalue (
    SysId              IDENTITY,
    CheckValue_id      VARCHAR(12),
    CheckValue_Caption VARCHAR(50),
    py                 VARCHAR(20),
    order_id           DOUBLE PRECISION DEFAULT 0,
    custom_id          VARCHAR(20) CHECK (LENGTH(custom_id) <= 20),
    CheckValue_Code    VARCHAR(20) CHECK (LENGTH(CheckValue_Code) <= 20),
    Manage_Id          VARCHAR(12),
    EditDate           VARCHAR(19),
    CreateDate         VARCHAR(19),
    log_out            INTEGER DEFAULT 0,
    wb                 VARCHAR(20)
);
CREATE TABLE fz_ch_zdcheck_status (
    SysId      IDENTITY,
    item_id    VARCHAR(12),
    item_name  VARCHAR(50),
    py         VARCHAR(20),
    order_id   DOUBLE PRECISION DEFAULT 0,
    custom_id  VARCHAR(20) CHECK (LENGTH(custom_id) <= 20),
    item_code  VARCHAR(20) CHECK (LENGTH(item_code) <= 20),
    up_oper_id VARCHAR(12),
    up_oper    VARCHAR(50),
    up_date    VARCHAR(19),
    reg_date   VARCHAR(19),
    log_out    INTEGER DEFAULT 0,
    wb         VARCHAR(20)
);
CREATE TABLE fz_ch_zdcheck_hazardous (
    SysId      IDENTITY,
    item_id    VARCHAR(12),
    item_name  VARCHAR(50),
    py         VARCHAR(20),
    order_id   DOUBLE PRECISION DEFAULT 0,
    custom_id  VARCHAR(20) CHECK (LENGTH(custom_id) <= 20),
    item_code  VARCHAR(20) CHECK (LENGTH(item_code) <= 20),
    up_oper_id VARCHAR(12),
    up_oper    VARCHAR(50),
    up_date    VARCHAR(19),
    reg_date   VARCHAR(19),
    log_out    INTEGER DEFAULT 0,
    wb         VARCHAR(20)
);
-- The lists go by display order and code; the short code and the external code are stored as typed, so
-- their width is checked here.
CREATE INDEX ix_checkvalue_code ON fz_ch_checktable_checkvalue (CheckValue_id);
CREATE INDEX ix_checkvalue_order ON fz_ch_checktable_checkvalue (order_id, CheckValue_id);
CREATE INDEX ix_zdcheck_status_code ON fz_ch_zdcheck_status (item_id);
CREATE INDEX ix_zdcheck_status_order ON fz_ch_zdcheck_status (order_id, item_id);
CREATE INDEX ix_zdcheck_hazardous_code ON fz_ch_zdcheck_hazardous (item_id);
CREATE INDEX ix_zdcheck_hazardous_order ON fz_ch_zdcheck_hazardous (order_id, item_id);
-- The conclusion values with the name of the user who saved each last.
CREATE VIEW fz_ch_view_checktable_checkvalue AS
SELECT v.SysId, v.CheckValue_id, v.CheckValue_Caption, v.CreateDate, v.EditDate, v.Manage_Id,
       (SELECT d.dr_name FROM fz_pb_dr d WHERE d.dr_id = v.Manage_Id) AS Manage_Name,
       v.order_id AS Order_Id, v.log_out, v.CheckValue_Code, v.custom_id, v.py, v.wb
FROM fz_ch_checktable_checkvalue v;

-- Creation finds the items of the order's fee items (the order's number and bar code are indexed with it).
CREATE INDEX ix_checkitem_type ON fz_ch_CheckItem (item_type_id);

-- The examination record, one per order.
CREATE TABLE fz_ch_CheckTable (
    UserId             IDENTITY,
    Check_id           VARCHAR(20) NOT NULL,
    out_id             VARCHAR(20) NOT NULL,
    payout_office_id   VARCHAR(12),
    payout_office      VARCHAR(50),
    payout_oper_id     VARCHAR(12),
    payout_oper        VARCHAR(50),
    payout_time        VARCHAR(19),
    Check_ZJ           TEXT,
    Check_JY           TEXT,
    Check_Over         VARCHAR(2) DEFAULT '0',
    CheckValue_id      VARCHAR(12),
    CheckValue_Caption VARCHAR(50),
    Check_oper_id      VARCHAR(12),
    Check_oper         VARCHAR(50),
    Check_JY1          TEXT,
    Ask_oper_id        VARCHAR(12),
    Ask_oper           VARCHAR(50),
    Check_ZJ1          TEXT,
    Check_ZJ2          TEXT,
    Check_JY2          TEXT,
    Check_A            VARCHAR(50),
    Check_B            VARCHAR(50),
    Check_C            VARCHAR(50),
    Check_Review       VARCHAR(2) DEFAULT '0',
    Review_Oper_id     VARCHAR(12),
    Review_Oper        VARCHAR(50),
    Check_Review_time  VARCHAR(19),
    -- 0 not sent, 1 sent, 2 claimed by an upload under way since Sys_Synchronous_Time (the server's UTC
    -- time, renewed while the upload lives; a claim left older than the upload's bound is taken back).
    Sys_Synchronous    INTEGER NOT NULL DEFAULT 0,
    Sys_Synchronous_Time VARCHAR(19)
);
CREATE UNIQUE INDEX ux_checktable_out_id ON fz_ch_CheckTable (out_id);
CREATE INDEX ix_checktable_check_id ON fz_ch_CheckTable (Check_id);
-- The examination query lists the records of a range of days; the statistics read the records of a range
-- in the order of their days and numbers from the index alone.
CREATE INDEX ix_checktable_payout_time ON fz_ch_CheckTable (payout_time, out_id);

-- The result lines, one per examination item of a record.
CREATE TABLE fz_ch_checkTable_Ledger (
    UserId      IDENTITY,
    Check_id    VARCHAR(20) NOT NULL,
    out_id      VARCHAR(20) NOT NULL,
    item_id     VARCHAR(12) NOT NULL,
    value_max   VARCHAR(20),
    value_min   VARCHAR(20),
    item_value  VARCHAR(200),
    value_memo  VARCHAR(200),
    check_flag  VARCHAR(2),
    check_YC    VARCHAR(2),
    item_valueA VARCHAR(200)
);
-- The saved flag rides along, so the statistics read an examination's lines from the index alone.
CREATE INDEX ix_checkledger_out_item ON fz_ch_checkTable_Ledger (out_id, item_id, check_flag);
CREATE INDEX ix_checkledger_check_id ON fz_ch_checkTable_Ledger (Check_id);

-- Every order beside its examination record, when it has one.
CREATE VIEW fz_Ch_view_OutCheckTable AS
SELECT o.UserId, o.out_id, o.Info_id, o.bar_id, o.Client_id, o.Client_Name, o.Buyer, o.CheckSex,
       o.check_gender_id, o.check_marital_id, o.check_marital, o.NL, o.Gzdw, o.Tel, o.MoveTel, o.check_time,
       o.recipe_source, o.remark, o.recipe_type AS Check_TypeCode,
       (SELECT MIN(t.a_name) FROM fz_Pb_CheckType t WHERE t.a_id = o.recipe_type) AS recipe_typeName,
       c.Check_id, c.Check_Over, c.CheckValue_id, c.CheckValue_Caption, c.Check_ZJ, c.Check_JY, c.Check_JY1,
       c.Check_ZJ1, c.Check_ZJ2, c.Check_JY2, c.Check_A, c.Check_B, c.Check_C, c.Check_oper_id, c.Check_oper,
       c.Ask_oper_id, c.Ask_oper, c.payout_office_id, c.payout_office, c.payout_oper_id, c.payout_oper,
       c.payout_time, c.Check_Review, c.Review_Oper_id, c.Review_Oper, c.Check_Review_time,
       (SELECT MIN(v.CheckValue_Code) FROM fz_ch_checktable_checkvalue v WHERE v.CheckValue_id = c.CheckValue_id)
           AS CheckValue_code
FROM fz_med_out o
LEFT JOIN fz_ch_CheckTable c ON c.out_id = o.out_id;

-- Values downloaded from the examination devices: one header per examination and device, one row per
-- value; a second download of the same examination replaces the first.
CREATE TABLE fz_ch_Device_LoadData (
    UserId         IDENTITY,
    Device_id      VARCHAR(8) NOT NULL,
    Check_id       VARCHAR(20) NOT NULL,
    check_Date     VARCHAR(50),
    Check_Name     VARCHAR(50),
    check_Other    VARCHAR(100),
    check_Doctor   VARCHAR(50),
    payout_oper_id VARCHAR(12),
    payout_oper    VARCHAR(50),
    payout_time    VARCHAR(19),
    poison_id      VARCHAR(8)
);
-- One header per examination and device: a second workstation storing the same examination fails.
CREATE UNIQUE INDEX ix_device_load_check ON fz_ch_Device_LoadData (Check_id, Device_id);

CREATE TABLE fz_ch_Device_loadData_ledger (
    UserId      IDENTITY,
    Device_id   VARCHAR(8) NOT NULL,
    Check_id    VARCHAR(20) NOT NULL,
    item_id     VARCHAR(20),
    item_name   VARCHAR(50),
    item_value  VARCHAR(200),
    item_valueA VARCHAR(200)
);
CREATE INDEX ix_device_ledger_check_item ON fz_ch_Device_loadData_ledger (Check_id, item_id);

-- The department rows of a record and the diagnoses each department made.
CREATE TABLE fz_ch_CheckKsTable (
    UserId           IDENTITY,
    Check_id         VARCHAR(20),
    out_id           VARCHAR(20) NOT NULL,
    Check_office_id  VARCHAR(12) NOT NULL,
    Check_oper_id    VARCHAR(12),
    Check_oper       VARCHAR(50),
    Check_time       VARCHAR(19),
    payout_office_id VARCHAR(12),
    payout_office    VARCHAR(50),
    payout_oper_id   VARCHAR(12),
    payout_oper      VARCHAR(50),
    payout_time      VARCHAR(19),
    Check_ZJ         TEXT,
    Check_JY         TEXT,
    Check_ZJ1        TEXT,
    Check_JY1        TEXT,
    Check_ZJ2        TEXT,
    Check_JY2        TEXT,
    Check_Over       VARCHAR(2) DEFAULT '0',
    Check_A          VARCHAR(50),
    Check_B          VARCHAR(50),
    Check_C          VARCHAR(50)
);
CREATE UNIQUE INDEX ux_checkks_out_office ON fz_ch_CheckKsTable (out_id, Check_office_id);

CREATE VIEW fz_ch_view_CheckKsTable AS
SELECT k.UserId, k.Check_id, k.out_id, k.Check_office_id,
       (SELECT MIN(f.office_name) FROM fz_pb_office f WHERE f.office_id = k.Check_office_id)
           AS Check_office_Name,
       k.Check_oper_id, k.Check_oper, k.Check_time, k.payout_office_id, k.payout_office, k.payout_oper_id,
       k.payout_oper, k.payout_time, k.Check_ZJ, k.Check_JY, k.Check_ZJ1, k.Check_JY1, k.Check_ZJ2, k.Check_JY2,
       k.Check_Over, k.Check_A, k.Check_B, k.Check_C
FROM fz_ch_CheckKsTable k;

CREATE TABLE fz_ch_CheckKsTable_ledger (
    UserId          IDENTITY,
    Check_id        VARCHAR(20),
    out_id          VARCHAR(20) NOT NULL,
    Check_office_id VARCHAR(12) NOT NULL,
    item_id         VARCHAR(12) NOT NULL,
    reg_office      VARCHAR(12),
    reg_oper        VARCHAR(50),
    reg_date        VARCHAR(19),
    up_oper         VARCHAR(50),
    up_date         VARCHAR(19)
);
CREATE UNIQUE INDEX ux_checkks_ledger ON fz_ch_CheckKsTable_ledger (out_id, Check_office_id, item_id);

-- Occupational hazards of the inquiry record; a removed hazard keeps its row with log_out 1.
CREATE TABLE fz_ch_checktable_ask_hazardous_ledger (
    sysid       IDENTITY,
    out_id      VARCHAR(20) NOT NULL,
    Check_id    VARCHAR(20) NOT NULL,
    item_id     VARCHAR(12),
    item_name   VARCHAR(50),
    reg_oper_id VARCHAR(12),
    reg_oper    VARCHAR(50),
    reg_date    VARCHAR(19),
    up_oper_id  VARCHAR(12),
    up_oper     VARCHAR(50),
    up_date     VARCHAR(19),
    log_out     INTEGER DEFAULT 0
);
CREATE INDEX ix_ask_hazardous_record ON fz_ch_checktable_ask_hazardous_ledger (out_id, Check_id);
CREATE INDEX ix_ask_hazardous_item ON fz_ch_checktable_ask_hazardous_ledger (out_id, Check_id, item_id);
-- The upload reads an examination's rows by its record number alone.
CREATE INDEX ix_ask_hazardous_check ON fz_ch_checktable_ask_hazardous_ledger (Check_id);

-- The hazards with the inquiry doctor of their record and the code-list row's order and external code, as
-- the data exchange reads them.
CREATE VIEW fz_ch_view_checktable_ask_hazardous_ledger AS
SELECT h.sysid, h.out_id, h.Check_id, h.item_id, h.item_name,
       (SELECT MIN(c.Ask_oper_id) FROM fz_ch_CheckTable c WHERE c.out_id = h.out_id) AS Ask_oper_id,
       (SELECT MIN(c.Ask_oper) FROM fz_ch_CheckTable c WHERE c.out_id = h.out_id) AS Ask_oper,
       h.up_oper_id, h.up_oper, h.up_date, h.log_out,
       (SELECT MIN(z.order_id) FROM fz_ch_zdcheck_hazardous z WHERE z.item_id = h.item_id) AS Order_id,
       (SELECT MIN(z.item_code) FROM fz_ch_zdcheck_hazardous z WHERE z.item_id = h.item_id) AS item_code
FROM fz_ch_checktable_ask_hazardous_ledger h;

-- The smoking and drinking kinds of the other history.
CREATE TABLE fz_ch_zdcheck_other_ys_type (
    UserId       IDENTITY,
    item_type_id VARCHAR(12),
    item_type    VARCHAR(50),
    py           VARCHAR(20),
    input_id     VARCHAR(12),
    order_id     INTEGER DEFAULT 0
);
CREATE TABLE fz_ch_zdcheck_other_js_type (
    UserId       IDENTITY,
    item_type_id VARCHAR(12),
    item_type    VARCHAR(50),
    py           VARCHAR(20),
    input_id     VARCHAR(12),
    order_id     INTEGER DEFAULT 0
);

-- Menstrual, reproductive, smoking and drinking history, one row per record; the numbers are 0 where
-- nothing was entered.
CREATE TABLE fz_ch_checktable_ask_other_ledger (
    UserId            IDENTITY,
    out_id            VARCHAR(20) NOT NULL,
    Check_id          VARCHAR(20) NOT NULL,
    reg_oper_id       VARCHAR(12),
    reg_oper          VARCHAR(50),
    reg_date          VARCHAR(19),
    up_oper_id        VARCHAR(12),
    up_oper           VARCHAR(50),
    up_date           VARCHAR(19),
    item_value_yj_cc  NUMERIC(10, 2) DEFAULT 0,
    item_value_yj_jq  NUMERIC(10, 2) DEFAULT 0,
    item_value_yj_zq  NUMERIC(10, 2) DEFAULT 0,
    item_value_yj_tj  NUMERIC(10, 2) DEFAULT 0,
    item_value_sy_zns NUMERIC(10, 2) DEFAULT 0,
    item_value_sy_lc  NUMERIC(10, 2) DEFAULT 0,
    item_value_sy_zc  NUMERIC(10, 2) DEFAULT 0,
    item_value_sy_sc  NUMERIC(10, 2) DEFAULT 0,
    item_value_sy_yc  NUMERIC(10, 2) DEFAULT 0,
    item_value_ys     VARCHAR(12) DEFAULT '',
    item_value_ys_d   NUMERIC(10, 2) DEFAULT 0,
    item_value_ys_y   NUMERIC(10, 2) DEFAULT 0,
    item_value_js     VARCHAR(12) DEFAULT '',
    item_value_js_d   NUMERIC(10, 2) DEFAULT 0,
    item_value_js_y   NUMERIC(10, 2) DEFAULT 0,
    log_out           INTEGER DEFAULT 0
);
-- One row per record: a racing second insert fails its save instead of doubling the row.
CREATE UNIQUE INDEX ux_ask_other_record ON fz_ch_checktable_ask_other_ledger (out_id, Check_id);
-- The upload reads an examination's rows by its record number alone.
CREATE INDEX ix_ask_other_check ON fz_ch_checktable_ask_other_ledger (Check_id);

-- Name, external code and unit of each item of the other history, by its key ("yj_cc" …), as the data
-- exchange sends them beside the values.
CREATE TABLE fz_ch_zdcheck_other_item (
    item_key  VARCHAR(12) NOT NULL,
    item_name VARCHAR(50),
    item_code VARCHAR(20),
    item_unit VARCHAR(20)
);
CREATE UNIQUE INDEX ux_other_item_key ON fz_ch_zdcheck_other_item (item_key);

CREATE VIEW fz_ch_view_checktable_ask_other_ledger AS
SELECT a.UserId, a.out_id, a.Check_id, a.reg_oper_id, a.reg_oper, a.reg_date, a.up_oper_id, a.up_oper,
       a.up_date, a.log_out, a.item_value_yj_cc, a.item_value_yj_jq, a.item_value_yj_zq, a.item_value_yj_tj,
       a.item_value_sy_zns, a.item_value_sy_lc, a.item_value_sy_zc, a.item_value_sy_sc, a.item_value_sy_yc,
       a.item_value_ys,
       (SELECT MIN(y.item_type) FROM fz_ch_zdcheck_other_ys_type y WHERE y.item_type_id = a.item_value_ys)
           AS item_value_ys_caption,
       a.item_value_ys_d, a.item_value_ys_y, a.item_value_js,
       (SELECT MIN(j.item_type) FROM fz_ch_zdcheck_other_js_type j WHERE j.item_type_id = a.item_value_js)
           AS item_value_js_caption,
       a.item_value_js_d, a.item_value_js_y,
       n_yj_cc.item_name AS item_name_yj_cc, n_yj_cc.item_code AS item_code_yj_cc, n_yj_cc.item_unit AS item_unit_yj_cc,
       n_yj_jq.item_name AS item_name_yj_jq, n_yj_jq.item_code AS item_code_yj_jq, n_yj_jq.item_unit AS item_unit_yj_jq,
       n_yj_zq.item_name AS item_name_yj_zq, n_yj_zq.item_code AS item_code_yj_zq, n_yj_zq.item_unit AS item_unit_yj_zq,
       n_yj_tj.item_name AS item_name_yj_tj, n_yj_tj.item_code AS item_code_yj_tj, n_yj_tj.item_unit AS item_unit_yj_tj,
       n_sy_zns.item_name AS item_name_sy_zns, n_sy_zns.item_code AS item_code_sy_zns, n_sy_zns.item_unit AS item_unit_sy_zns,
       n_sy_lc.item_name AS item_name_sy_lc, n_sy_lc.item_code AS item_code_sy_lc, n_sy_lc.item_unit AS item_unit_sy_lc,
       n_sy_zc.item_name AS item_name_sy_zc, n_sy_zc.item_code AS item_code_sy_zc, n_sy_zc.item_unit AS item_unit_sy_zc,
       n_sy_sc.item_name AS item_name_sy_sc, n_sy_sc.item_code AS item_code_sy_sc, n_sy_sc.item_unit AS item_unit_sy_sc,
       n_sy_yc.item_name AS item_name_sy_yc, n_sy_yc.item_code AS item_code_sy_yc, n_sy_yc.item_unit AS item_unit_sy_yc,
       n_ys.item_name AS item_name_ys, n_ys.item_code AS item_code_ys, n_ys.item_unit AS item_unit_ys,
       n_ys_d.item_name AS item_name_ys_d, n_ys_d.item_code AS item_code_ys_d, n_ys_d.item_unit AS item_unit_ys_d,
       n_ys_y.item_name AS item_name_ys_y, n_ys_y.item_code AS item_code_ys_y, n_ys_y.item_unit AS item_unit_ys_y,
       n_js.item_name AS item_name_js, n_js.item_code AS item_code_js, n_js.item_unit AS item_unit_js,
       n_js_d.item_name AS item_name_js_d, n_js_d.item_code AS item_code_js_d, n_js_d.item_unit AS item_unit_js_d,
       n_js_y.item_name AS item_name_js_y, n_js_y.item_code AS item_code_js_y, n_js_y.item_unit AS item_unit_js_y
FROM fz_ch_checktable_ask_other_ledger a
LEFT JOIN fz_ch_zdcheck_other_item n_yj_cc ON n_yj_cc.item_key = 'yj_cc'
LEFT JOIN fz_ch_zdcheck_other_item n_yj_jq ON n_yj_jq.item_key = 'yj_jq'
LEFT JOIN fz_ch_zdcheck_other_item n_yj_zq ON n_yj_zq.item_key = 'yj_zq'
LEFT JOIN fz_ch_zdcheck_other_item n_yj_tj ON n_yj_tj.item_key = 'yj_tj'
LEFT JOIN fz_ch_zdcheck_other_item n_sy_zns ON n_sy_zns.item_key = 'sy_zns'
LEFT JOIN fz_ch_zdcheck_other_item n_sy_lc ON n_sy_lc.item_key = 'sy_lc'
LEFT JOIN fz_ch_zdcheck_other_item n_sy_zc ON n_sy_zc.item_key = 'sy_zc'
LEFT JOIN fz_ch_zdcheck_other_item n_sy_sc ON n_sy_sc.item_key = 'sy_sc'
LEFT JOIN fz_ch_zdcheck_other_item n_sy_yc ON n_sy_yc.item_key = 'sy_yc'
LEFT JOIN fz_ch_zdcheck_other_item n_ys ON n_ys.item_key = 'ys'
LEFT JOIN fz_ch_zdcheck_other_item n_ys_d ON n_ys_d.item_key = 'ys_d'
LEFT JOIN fz_ch_zdcheck_other_item n_ys_y ON n_ys_y.item_key = 'ys_y'
LEFT JOIN fz_ch_zdcheck_other_item n_js ON n_js.item_key = 'js'
LEFT JOIN fz_ch_zdcheck_other_item n_js_d ON n_js_d.item_key = 'js_d'
LEFT JOIN fz_ch_zdcheck_other_item n_js_y ON n_js_y.item_key = 'js_y';

-- Past diseases and symptoms of the inquiry record; only rows with log_out 0 are in force.
CREATE TABLE fz_ch_checktable_ask_bz_ledger (
    SysId       IDENTITY,
    out_id      VARCHAR(20) NOT NULL,
    Check_id    VARCHAR(20) NOT NULL,
    item_id     VARCHAR(12),
    item_name   VARCHAR(50),
    Check_Date  VARCHAR(19),
    Check_Unit  VARCHAR(100),
    check_QY    INTEGER DEFAULT 0,
    reg_oper_id VARCHAR(12),
    reg_oper    VARCHAR(50),
    reg_date    VARCHAR(19),
    up_oper_id  VARCHAR(12),
    up_oper     VARCHAR(50),
    up_date     VARCHAR(19),
    log_out     INTEGER DEFAULT 0
);
CREATE INDEX ix_ask_bz_record ON fz_ch_checktable_ask_bz_ledger (out_id, Check_id);
-- The upload reads an examination's rows by its record number alone.
CREATE INDEX ix_ask_bz_check ON fz_ch_checktable_ask_bz_ledger (Check_id);

CREATE TABLE fz_ch_checktable_ask_status_ledger (
    SysId       IDENTITY,
    out_id      VARCHAR(20) NOT NULL,
    Check_id    VARCHAR(20) NOT NULL,
    item_id     VARCHAR(12),
    item_name   VARCHAR(50),
    Status_Date VARCHAR(19),
    Remarks     VARCHAR(100),
    reg_oper_id VARCHAR(12),
    reg_oper    VARCHAR(50),
    reg_date    VARCHAR(19),
    up_oper_id  VARCHAR(12),
    up_oper     VARCHAR(50),
    up_date     VARCHAR(19),
    log_out     INTEGER DEFAULT 0
);
CREATE INDEX ix_ask_status_record ON fz_ch_checktable_ask_status_ledger (out_id, Check_id);
-- The upload reads an examination's rows by its record number alone.
CREATE INDEX ix_ask_status_check ON fz_ch_checktable_ask_status_ledger (Check_id);
