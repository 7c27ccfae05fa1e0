-- Demo examination records for the examination query: today's of clients 01, 0105 and 02 and one whose
-- order is not on file, and a few of the weeks before; some finished, one reviewed, one with a two-line
-- summary, one with no marks at all.
INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time,
                              Check_ZJ, Check_JY, Check_Over, Check_Review, Review_Oper, Review_Oper_id, Check_Review_time,
                              Check_oper_id, Check_oper)
VALUES ('3', '1016', '10000004', '前台', '6385', '系统管理员', NOW_TEXT, '血压正常。', '定期复查。', '1', '0', NULL, NULL, NULL, '1001', '张医生');
INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time,
                              Check_ZJ, Check_JY, Check_Over, Check_Review, Review_Oper, Review_Oper_id, Check_Review_time,
                              Check_oper_id, Check_oper)
VALUES ('4', '1017', '10000004', '前台', '6385', '系统管理员', NOW_TEXT, '1、血压偏高。
2、血脂偏高。', '低盐低脂饮食。', '1', '1', '系统管理员', '6385', NOW_TEXT, '1001', '张医生');
INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time,
                              Check_ZJ, Check_JY, Check_Over, Check_Review, Review_Oper, Review_Oper_id, Check_Review_time,
                              Check_oper_id, Check_oper)
VALUES ('5', '1018', '10000004', '前台', '6385', '系统管理员', NOW_TEXT, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time,
                              Check_ZJ, Check_JY, Check_Over, Check_Review, Review_Oper, Review_Oper_id, Check_Review_time,
                              Check_oper_id, Check_oper)
VALUES ('6', '1019', '10000004', '前台', '6385', '系统管理员', NOW_TEXT, '未见异常。', NULL, '0', '0', NULL, NULL, NULL, '1001', '张医生');
INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time,
                              Check_ZJ, Check_JY, Check_Over, Check_Review, Review_Oper, Review_Oper_id, Check_Review_time,
                              Check_oper_id, Check_oper)
VALUES ('7', '1099', '10000004', '前台', '6385', '系统管理员', NOW_TEXT, '外来体检。', NULL, '0', '0', NULL, NULL, NULL, NULL, NULL);
INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time,
                              Check_ZJ, Check_JY, Check_Over, Check_Review, Review_Oper, Review_Oper_id, Check_Review_time,
                              Check_oper_id, Check_oper)
VALUES ('8', '1010', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-20) || ' 09:30:00', '心电图正常。', NULL, '1', '0', '系统管理员', '6385', DAY_TEXT(-19) || ' 10:00:00', '1001', '张医生');
INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time,
                              Check_ZJ, Check_JY, Check_Over, Check_Review, Review_Oper, Review_Oper_id, Check_Review_time,
                              Check_oper_id, Check_oper)
VALUES ('9', '1012', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-12) || ' 10:00:00', '血糖偏高。', '复查空腹血糖。', '0', '0', NULL, NULL, NULL, '1001', '张医生');
INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time,
                              Check_ZJ, Check_JY, Check_Over, Check_Review, Review_Oper, Review_Oper_id, Check_Review_time,
                              Check_oper_id, Check_oper)
VALUES ('10', '1014', '10000004', '前台', '6385', '系统管理员', DAY_TEXT(-5) || ' 08:40:00', '未见异常。', NULL, '1', '0', '系统管理员', '6385', DAY_TEXT(-5) || ' 16:00:00', '1001', '张医生');
-- Orders with a record are marked as such, as result entry marks them when it creates one.
UPDATE fz_med_out SET recipe_source = '1' WHERE out_id IN ('1010', '1012', '1014', '1016', '1017', '1018', '1019');
UPDATE fz_ch_CheckTable_Max_Id SET MAX_id = 10 WHERE MAX_id < 10;
