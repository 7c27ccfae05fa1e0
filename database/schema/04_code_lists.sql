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
