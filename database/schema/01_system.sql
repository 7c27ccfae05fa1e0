-- Version of each module that uses the database; the client checks its own row.
CREATE TABLE fz_pb_version_woorbook (
    module_name    VARCHAR(50) NOT NULL PRIMARY KEY,
    version_number VARCHAR(50)
);

-- One-row counters: the first column is the counter, stepped inside the caller's transaction.
CREATE TABLE fz_med_out_max_id (
    MAX_id BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE fz_ao_info_max_id (
    MAX_id BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE fz_ao_invoice_max_id (
    MAX_id BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE fz_ch_CheckTable_Max_Id (
    MAX_id BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE fz_pb_Office_Max_Id (
    Max_id BIGINT NOT NULL DEFAULT 0
);

-- Named counters with their formatted width and prefix.
CREATE TABLE fz_pb_Table_MaxId (
    Table_Name  VARCHAR(50) NOT NULL PRIMARY KEY,
    MAX_ID      BIGINT NOT NULL DEFAULT 0,
    MAX_Length  INTEGER NOT NULL DEFAULT 0,
    MAX_Caption VARCHAR(20),
    Edit_Time   VARCHAR(19)
);

-- System settings by name.
CREATE TABLE fz_sys_setup (
    UserId    IDENTITY,
    sys_Name  VARCHAR(50) NOT NULL,
    sys_value VARCHAR(200)
);

-- The organisation record: one row, Corp_Id 0, shipped with the database.
CREATE TABLE fz_pb_CorpLogin (
    Corp_Id      INTEGER NOT NULL PRIMARY KEY,
    User_id      INTEGER,
    Corp_Name    VARCHAR(100),
    Corp_Caption VARCHAR(100),
    Corp_address VARCHAR(200),
    Corporation  VARCHAR(50),
    Corp_taxOn   VARCHAR(50),
    Corp_Bank    VARCHAR(100),
    Corp_account VARCHAR(50),
    Corp_Tel     VARCHAR(50),
    Corp_EMail   VARCHAR(100),
    Corp_Domain  VARCHAR(100)
);

-- Data clearing sets: PLAYY = business data, PLAYsysY = settings and code lists.
CREATE TABLE fz_sys_table (
    UserId    IDENTITY,
    TableSql  VARCHAR(1000),
    TableName VARCHAR(50),
    PLAYY     INTEGER NOT NULL DEFAULT 0,
    PLAYsysY  INTEGER NOT NULL DEFAULT 0
);
