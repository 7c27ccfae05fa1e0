-- Server connection rows; ServerPassword holds the sealed password.
CREATE TABLE T_ServerConUser (
    ServerConnNO   INTEGER NOT NULL PRIMARY KEY,
    ServerType     VARCHAR(20),
    DataSource     VARCHAR(255),
    DataName       VARCHAR(255),
    ServerUserID   VARCHAR(50),
    ServerPassword VARCHAR(500),
    PortOn         VARCHAR(20)
);

-- Column layouts of every grid, per window and grid control.
CREATE TABLE TabFieldSetup (
    userId        IDENTITY,
    FrmName       VARCHAR(50) NOT NULL,
    frmcont       VARCHAR(50) NOT NULL,
    GridCaption   VARCHAR(50),
    FiledCaption  VARCHAR(50),
    FiledLong     INTEGER,
    FiledName     VARCHAR(50),
    FiledNo       INTEGER,
    FiledReadOnly VARCHAR(1),
    fileddatatype VARCHAR(1),
    FiledVISIBLE  VARCHAR(5),
    FiledVISIBLET VARCHAR(1),
    FiledTxtLong  INTEGER,
    FiledFormat   VARCHAR(50),
    FiledPrint    VARCHAR(1),
    PrintSun      VARCHAR(1)
);
CREATE INDEX ix_tabfieldsetup_grid ON TabFieldSetup (FrmName, frmcont);

-- The connection rows a new installation offers: 1 the local SQLite file, 2 a PostgreSQL server.
INSERT INTO T_ServerConUser (ServerConnNO, ServerType, DataSource, DataName, ServerUserID, ServerPassword, PortOn)
VALUES (1, 'access', '', 'CheckData.db', '', '', '');
INSERT INTO T_ServerConUser (ServerConnNO, ServerType, DataSource, DataName, ServerUserID, ServerPassword, PortOn)
VALUES (2, 'sql', '127.0.0.1,5432', 'CheckData', 'check', '', '');
