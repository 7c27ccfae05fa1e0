-- Users and staff. password holds an Argon2id hash, never the password itself.
CREATE TABLE fz_pb_dr (
    UserId           IDENTITY,
    dr_id            VARCHAR(12) NOT NULL UNIQUE,
    dr_name          VARCHAR(50),
    dr_sort_id       VARCHAR(33),
    office_id        VARCHAR(50),
    input_id         VARCHAR(12),
    py               VARCHAR(20),
    wb               VARCHAR(20),
    password         VARCHAR(200),
    dr_no            VARCHAR(20),
    back_dr_no       VARCHAR(20),
    dr_tech_level_id VARCHAR(12),
    if_poison_right  VARCHAR(2),
    if_use           VARCHAR(2) DEFAULT '0',
    dr_right         VARCHAR(200),
    UserExponent     VARCHAR(50),
    UserManage       VARCHAR(12),
    UserManageName   VARCHAR(50),
    UserDate         VARCHAR(19)
);
-- The person lists and the salesman look-ups read users by area.
CREATE INDEX ix_dr_sort ON fz_pb_dr (dr_sort_id);

-- Users with the names of their department, area and technical level; one row per user.
CREATE VIEW fz_pb_view_dr_sort AS
SELECT d.UserId, d.dr_id, d.dr_name, d.office_id,
       (SELECT MAX(o.office_name) FROM fz_pb_office o WHERE o.office_id = d.office_id) AS office_name,
       d.py, d.input_id, d.wb, d.password, d.dr_no, d.back_dr_no, d.dr_sort_id,
       (SELECT MAX(s.office_sort_name) FROM fz_pb_office_sort s WHERE s.office_sort_id = d.dr_sort_id)
           AS dr_sort_name,
       d.dr_tech_level_id,
       (SELECT MAX(t.dr_tech_level_name) FROM fz_pb_dr_tech_level t WHERE t.dr_tech_level_id = d.dr_tech_level_id)
           AS dr_tech_level_name,
       d.if_poison_right, d.if_use, d.dr_right, d.UserDate, d.UserExponent, d.UserManage, d.UserManageName
FROM fz_pb_dr d;

-- Rights catalogue: each right is a main-window control; UserLog 0 marks the rights login clears and sets.
CREATE TABLE fz_pb_dr_RightSetup (
    UserId      IDENTITY,
    ItemNo      VARCHAR(20) NOT NULL UNIQUE,
    ItemOrder   INTEGER NOT NULL DEFAULT 0,
    ItmeCaption VARCHAR(50),
    ItmeName    VARCHAR(50),
    ItemClass   VARCHAR(20),
    UserLog     INTEGER NOT NULL DEFAULT 0
);

-- Grants: RightOk "1" granted, "0" not. A user's rows follow a changed user code: while a save moves them
-- they stand aside without a code, so dr_id takes no NOT NULL.
CREATE TABLE fz_pb_dr_Right (
    UserId      IDENTITY,
    dr_id       VARCHAR(12),
    ItemNo      VARCHAR(20) NOT NULL,
    ItmeCaption VARCHAR(50),
    RightOk     VARCHAR(1)
);
CREATE INDEX ix_dr_right_user ON fz_pb_dr_Right (dr_id);

CREATE VIEW fz_pb_view_dr_right AS
SELECT r.UserId, r.dr_id, r.ItemNo, s.ItemOrder, s.ItmeCaption, s.ItmeName, s.ItemClass, r.RightOk, s.UserLog
FROM fz_pb_dr_Right r
JOIN fz_pb_dr_RightSetup s ON s.ItemNo = r.ItemNo;

-- A user holds each right once.
CREATE UNIQUE INDEX ux_dr_right_item ON fz_pb_dr_Right (dr_id, ItemNo);

-- Areas ("S" + area code) and users ("U" + user code) as one tree: top areas under "0", a user of a missing
-- area at the top. Ordered by item_type, item_id every parent comes before its children, since a child's
-- area code begins with its parent's.
CREATE VIEW fz_pb_view_dr_tree AS
SELECT s.UserId, 'S' || s.office_sort_id AS item_id, s.office_sort_name AS item_name,
       CASE WHEN EXISTS (SELECT 1 FROM fz_pb_office_sort p WHERE p.office_sort_id = s.office_sort_top_id)
            THEN 'S' || s.office_sort_top_id ELSE '0' END AS item_type,
       s.py
FROM fz_pb_office_sort s
UNION ALL
SELECT d.UserId, 'U' || d.dr_id AS item_id, d.dr_name AS item_name,
       CASE WHEN EXISTS (SELECT 1 FROM fz_pb_office_sort s WHERE s.office_sort_id = d.dr_sort_id)
            THEN 'S' || d.dr_sort_id ELSE '0' END AS item_type,
       d.py
FROM fz_pb_dr d;

-- Groups: a code, a name and the group's rights text. The code is unique: a second one is refused.
CREATE TABLE Fz_pb_ManageGroup (
    UserId         IDENTITY,
    Group_id       VARCHAR(12) NOT NULL UNIQUE,
    Group_name     VARCHAR(50),
    py             VARCHAR(20),
    input_id       VARCHAR(12),
    wb             VARCHAR(20),
    if_use         VARCHAR(2),
    UserDate       VARCHAR(19),
    UserExponent   VARCHAR(50),
    UserManage     VARCHAR(12),
    UserManageName VARCHAR(50),
    Group_right    VARCHAR(200)
);
