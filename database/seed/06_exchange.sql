-- The items of the other history as the external system names them: name, code and unit per item key.
-- A site whose external system uses other codes changes them here.
INSERT INTO fz_ch_zdcheck_other_item (item_key, item_name, item_code, item_unit) VALUES ('yj_cc', '初潮年龄', 'YJ01', '岁');
INSERT INTO fz_ch_zdcheck_other_item (item_key, item_name, item_code, item_unit) VALUES ('yj_jq', '经期', 'YJ02', '天');
INSERT INTO fz_ch_zdcheck_other_item (item_key, item_name, item_code, item_unit) VALUES ('yj_zq', '周期', 'YJ03', '天');
INSERT INTO fz_ch_zdcheck_other_item (item_key, item_name, item_code, item_unit) VALUES ('yj_tj', '停经年龄', 'YJ04', '岁');
INSERT INTO fz_ch_zdcheck_other_item (item_key, item_name, item_code, item_unit) VALUES ('sy_zns', '现有子女', 'SY01', '人');
INSERT INTO fz_ch_zdcheck_other_item (item_key, item_name, item_code, item_unit) VALUES ('sy_lc', '流产', 'SY02', '次');
INSERT INTO fz_ch_zdcheck_other_item (item_key, item_name, item_code, item_unit) VALUES ('sy_zc', '早产', 'SY03', '次');
INSERT INTO fz_ch_zdcheck_other_item (item_key, item_name, item_code, item_unit) VALUES ('sy_sc', '死产', 'SY04', '次');
INSERT INTO fz_ch_zdcheck_other_item (item_key, item_name, item_code, item_unit) VALUES ('sy_yc', '异常胎', 'SY05', '次');
INSERT INTO fz_ch_zdcheck_other_item (item_key, item_name, item_code, item_unit) VALUES ('ys', '吸烟情况', 'YS01', '');
INSERT INTO fz_ch_zdcheck_other_item (item_key, item_name, item_code, item_unit) VALUES ('ys_d', '吸烟量', 'YS02', '支/天');
INSERT INTO fz_ch_zdcheck_other_item (item_key, item_name, item_code, item_unit) VALUES ('ys_y', '吸烟年数', 'YS03', '年');
INSERT INTO fz_ch_zdcheck_other_item (item_key, item_name, item_code, item_unit) VALUES ('js', '饮酒情况', 'JS01', '');
INSERT INTO fz_ch_zdcheck_other_item (item_key, item_name, item_code, item_unit) VALUES ('js_d', '饮酒量', 'JS02', 'ml/天');
INSERT INTO fz_ch_zdcheck_other_item (item_key, item_name, item_code, item_unit) VALUES ('js_y', '饮酒年数', 'JS03', '年');
