-- The first administrator. No password ships with the database: whoever creates a database gives the
-- administrator's password then.
INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent)
VALUES ('6385', '系统管理员', '101', '', 'XTGLY', 'XTGLY', '0', '');
