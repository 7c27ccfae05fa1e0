-- Area tree: a child's code is its parent's code plus a counter of at least four digits.
CREATE TABLE fz_pb_office_sort (
    UserId             IDENTITY,
    office_sort_id     VARCHAR(33) NOT NULL UNIQUE,
    office_sort_name   VARCHAR(50),
    office_sort_top_id VARCHAR(33),
    py                 VARCHAR(20),
    wb                 VARCHAR(20),
    remark             VARCHAR(50),
    MaxNo              INTEGER NOT NULL DEFAULT 0
);

-- Departments.
CREATE TABLE fz_pb_office (
    UserId         IDENTITY,
    office_id      VARCHAR(12),
    office_name    VARCHAR(50),
    input_id       VARCHAR(12),
    py             VARCHAR(20),
    wb             VARCHAR(20),
    office_sort_id VARCHAR(33),
    if_use         VARCHAR(2),
    UserManage     VARCHAR(12),
    UserManageName VARCHAR(50),
    UserDate       VARCHAR(19)
);
-- A department code is given once; an empty code (a cleared one) may stand on several rows.
CREATE UNIQUE INDEX ix_office_id ON fz_pb_office (office_id) WHERE office_id <> '';

-- Technical levels of the staff.
CREATE TABLE fz_pb_dr_tech_level (
    dr_tech_level_id   VARCHAR(12) NOT NULL PRIMARY KEY,
    dr_tech_level_name VARCHAR(50)
);

CREATE VIEW fz_pb_view_office_sort AS
SELECT o.UserId, o.office_id, o.office_name, o.input_id, o.py, o.wb, o.office_sort_id,
       (SELECT MAX(s.office_sort_name) FROM fz_pb_office_sort s WHERE s.office_sort_id = o.office_sort_id)
           AS office_sort_name,
       o.if_use, o.UserDate, o.UserManage, o.UserManageName
FROM fz_pb_office o;
