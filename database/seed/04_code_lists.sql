-- The sexes and marital statuses every database ships with. Registration turns 男/女 and 未婚/已婚 into
-- these codes, and result entry picks normal ranges and items by them: the codes and names stay as they are.
INSERT INTO fz_Pb_CheckSex (a_id, a_name, input_id, py, order_id) VALUES ('0', '男', '0', 'N', 0);
INSERT INTO fz_Pb_CheckSex (a_id, a_name, input_id, py, order_id) VALUES ('1', '女', '1', 'N', 1);

INSERT INTO fz_pb_check_marital (a_id, a_name, input_id, py, order_id) VALUES ('0', '未婚', '0', 'WH', 0);
INSERT INTO fz_pb_check_marital (a_id, a_name, input_id, py, order_id) VALUES ('1', '已婚', '1', 'YH', 1);

-- Payment types of a sales return; "33" is a return on account.
INSERT INTO fz_pb_standard (kind_id, stdd_id, stdd_name) VALUES ('OutMType', '01', '现金');
INSERT INTO fz_pb_standard (kind_id, stdd_id, stdd_name) VALUES ('OutMType', '02', '支票');
INSERT INTO fz_pb_standard (kind_id, stdd_id, stdd_name) VALUES ('OutMType', '33', '记账');
