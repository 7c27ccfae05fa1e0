-- Registration code lists: check types (read by registration) and charge types (read by the cashier).
-- Rows are written only by their code-list windows; a_id is the code the readers look rows up by.
CREATE TABLE fz_Pb_CheckType (
    UserId         IDENTITY,
    a_id           VARCHAR(12),
    a_name         VARCHAR(50),
    input_id       VARCHAR(12),
    py             VARCHAR(20),
    wb             VARCHAR(20),
    UserManage     VARCHAR(12),
    UserManageName VARCHAR(50),
    UserDate       VARCHAR(19)
);
CREATE INDEX ix_checktype_code ON fz_Pb_CheckType (a_id);

CREATE TABLE fz_pb_InvoiceType (
    UserId         IDENTITY,
    a_id           VARCHAR(12),
    a_name         VARCHAR(50),
    input_id       VARCHAR(12),
    py             VARCHAR(20),
    wb             VARCHAR(20),
    UserManage     VARCHAR(12),
    UserManageName VARCHAR(50),
    UserDate       VARCHAR(19)
);
CREATE INDEX ix_invoicetype_code ON fz_pb_InvoiceType (a_id);

-- Sexes and marital statuses (read by registration, the examination items and the diseases in code order).
-- order_id is a plain number kept with each row; it keeps fractions such as 1.5.
CREATE TABLE fz_Pb_CheckSex (
    UserId         IDENTITY,
    a_id           VARCHAR(12),
    a_name         VARCHAR(50),
    input_id       VARCHAR(12),
    py             VARCHAR(20),
    wb             VARCHAR(20),
    order_id       DOUBLE PRECISION,
    UserManage     VARCHAR(12),
    UserManageName VARCHAR(50),
    UserDate       VARCHAR(19)
);
CREATE INDEX ix_checksex_code ON fz_Pb_CheckSex (a_id);

CREATE TABLE fz_pb_check_marital (
    SysId       IDENTITY,
    a_id        VARCHAR(12),
    a_name      VARCHAR(50),
    input_id    VARCHAR(12),
    py          VARCHAR(20),
    wb          VARCHAR(20),
    order_id    DOUBLE PRECISION,
    Manage_id   VARCHAR(12),
    Manage_Name VARCHAR(50),
    CreateDate  VARCHAR(19)
);
CREATE INDEX ix_check_marital_code ON fz_pb_check_marital (a_id);

-- Value units of examination item results (read by the item and disease dictionaries by name, in code order).
CREATE TABLE fz_ch_valueUnit (
    UserId         IDENTITY,
    A_id           VARCHAR(12),
    A_name         VARCHAR(50),
    input_id       VARCHAR(12),
    py             VARCHAR(20),
    wb             VARCHAR(20),
    UserManage     VARCHAR(12),
    UserManageName VARCHAR(50),
    UserDate       VARCHAR(19)
);
CREATE INDEX ix_valueunit_code ON fz_ch_valueUnit (A_id);

-- Settlement modes of client organisations (the client editor offers their names, in code order).
CREATE TABLE fz_pb_BalanceType (
    UserId         IDENTITY,
    a_id           VARCHAR(12),
    a_name         VARCHAR(50),
    input_id       VARCHAR(12),
    py             VARCHAR(20),
    wb             VARCHAR(20),
    UserManage     VARCHAR(12),
    UserManageName VARCHAR(50),
    UserDate       VARCHAR(19)
);
CREATE INDEX ix_balancetype_code ON fz_pb_BalanceType (a_id);

-- The kinds of client organisation; a client keeps the kind's name, not its code.
CREATE TABLE fz_pb_UnitProperty (
    UserId         IDENTITY,
    a_id           VARCHAR(12),
    a_name         VARCHAR(50),
    input_id       VARCHAR(12),
    py             VARCHAR(20),
    wb             VARCHAR(20),
    UserManage     VARCHAR(12),
    UserManageName VARCHAR(50),
    UserDate       VARCHAR(19)
);
CREATE INDEX ix_unitproperty_code ON fz_pb_UnitProperty (a_id);

-- Manufacturers and suppliers: nothing else refers to them, and neither keeps who saved a row.
CREATE TABLE fz_pb_factory (
    UserId       IDENTITY,
    factory_id   VARCHAR(12),
    factory_name VARCHAR(50),
    input_id     VARCHAR(12),
    py           VARCHAR(20),
    factory_tel  VARCHAR(50),
    factory_fax  VARCHAR(50),
    linkman      VARCHAR(50),
    linkaddr     VARCHAR(100),
    remark       VARCHAR(200)
);
CREATE TABLE fz_pb_supply (
    UserId      IDENTITY,
    supply_id   VARCHAR(12),
    supply_name VARCHAR(50),
    custom_id   VARCHAR(12),
    py          VARCHAR(20),
    supply_tel  VARCHAR(50),
    supply_fax  VARCHAR(50),
    linkman     VARCHAR(50),
    linkaddr    VARCHAR(100),
    remark      VARCHAR(200)
);

-- Code values grouped by kind, delivered with the database and only read: kind 'OutMType' lists the payment
-- types of a sales return.
CREATE TABLE fz_pb_standard (
    UserId    IDENTITY,
    kind_id   VARCHAR(20) NOT NULL,
    stdd_id   VARCHAR(12) NOT NULL,
    stdd_name VARCHAR(50)
);
CREATE INDEX ix_standard_kind ON fz_pb_standard (kind_id, stdd_id);
