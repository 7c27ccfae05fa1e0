-- Demo charging: four uncharged orders of today with two to five lines, and order 105 charged under receipt 1.
INSERT INTO fz_med_out (out_id, Info_id, bar_id, Client_id, Client_Name, Buyer, CheckSex, NL, Deliveryman, DeliverymanId, remark, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, Invoice_Over)
VALUES ('101', '3', '00000101', '02', '市实验中学', '张勇', '男', 45, '', '', '', '10000001', '体检中心', '6385', '系统管理员', NOW_TEXT, 3, 53, 0, 75, 72, 0);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type, buy_price, trade_price, retail_price, gathering_price, in_unit, in_num)
VALUES ('101', '1000010001', '血常规', NULL, NULL, 15, 0, 20, 20, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type, buy_price, trade_price, retail_price, gathering_price, in_unit, in_num)
VALUES ('101', '1000040001', '心电图', NULL, NULL, 18, 0, 25, 22, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type, buy_price, trade_price, retail_price, gathering_price, in_unit, in_num)
VALUES ('101', '1000030001', '胸部透视', NULL, NULL, 20, 0, 30, 30, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, Client_id, Client_Name, Buyer, CheckSex, NL, Deliveryman, DeliverymanId, remark, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, Invoice_Over)
VALUES ('102', '4', '00000102', '01', '市第一机械厂', '刘娜', '女', 38, '', '', '入职体检', '10000001', '体检中心', '6385', '系统管理员', NOW_TEXT, 2, 33, 0, 45, 43, 0);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type, buy_price, trade_price, retail_price, gathering_price, in_unit, in_num)
VALUES ('102', '1000010001', '血常规', NULL, NULL, 15, 0, 20, 18, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type, buy_price, trade_price, retail_price, gathering_price, in_unit, in_num)
VALUES ('102', '1000040001', '心电图', NULL, NULL, 18, 0, 25, 25, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, Client_id, Client_Name, Buyer, CheckSex, NL, Deliveryman, DeliverymanId, remark, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, Invoice_Over)
VALUES ('103', '5', '00000103', '0105', '市第一机械厂铸造车间', '陈强', '男', 31, '', '', '', '10000001', '体检中心', '6385', '系统管理员', NOW_TEXT, 5, 123, 0, 180, 166.5, 0);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type, buy_price, trade_price, retail_price, gathering_price, in_unit, in_num)
VALUES ('103', '1000010001', '血常规', NULL, NULL, 15, 0, 20, 20, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type, buy_price, trade_price, retail_price, gathering_price, in_unit, in_num)
VALUES ('103', '1000030001', '胸部透视', NULL, NULL, 20, 0, 30, 27, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type, buy_price, trade_price, retail_price, gathering_price, in_unit, in_num)
VALUES ('103', '1000040001', '心电图', NULL, NULL, 18, 0, 25, 25, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type, buy_price, trade_price, retail_price, gathering_price, in_unit, in_num)
VALUES ('103', '1000020001', '肝功能', NULL, NULL, 40, 0, 60, 54, '项', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type, buy_price, trade_price, retail_price, gathering_price, in_unit, in_num)
VALUES ('103', '1000020002', '肾功能', NULL, NULL, 30, 0, 45, 40.5, '项', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, Client_id, Client_Name, Buyer, CheckSex, NL, Deliveryman, DeliverymanId, remark, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, Invoice_Over)
VALUES ('104', '6', '00000104', '02', '市实验中学', '杨洋', '女', 64, '', '', '', '10000001', '体检中心', '6385', '系统管理员', NOW_TEXT, 2, 38, 0, 55, 55, 0);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type, buy_price, trade_price, retail_price, gathering_price, in_unit, in_num)
VALUES ('104', '1000040001', '心电图', NULL, NULL, 18, 0, 25, 25, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type, buy_price, trade_price, retail_price, gathering_price, in_unit, in_num)
VALUES ('104', '1000030001', '胸部透视', NULL, NULL, 20, 0, 30, 30, '次', 1);
INSERT INTO fz_med_out (out_id, Info_id, bar_id, Client_id, Client_Name, Buyer, CheckSex, NL, Deliveryman, DeliverymanId, remark, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, tot_count, buy_price_tot, trade_price_tot, retail_price_tot, gathering_price_tot, Invoice_Over)
VALUES ('105', '7', '00000105', '01', '市第一机械厂', '赵芳', '男', 57, '', '', '', '10000001', '体检中心', '6385', '系统管理员', NOW_TEXT, 2, 33, 0, 45, 45, 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type, buy_price, trade_price, retail_price, gathering_price, in_unit, in_num)
VALUES ('105', '1000010001', '血常规', NULL, NULL, 15, 0, 20, 20, '次', 1);
INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, item_type, buy_price, trade_price, retail_price, gathering_price, in_unit, in_num)
VALUES ('105', '1000040001', '心电图', NULL, NULL, 18, 0, 25, 25, '次', 1);
INSERT INTO fz_ao_invoice (Invoice_id, out_id, Invoice_type, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time, info_id, Buyer, DeliverymanId, Deliveryman, remark, tot_count, buy_price_tot, trade_price_tot, retail_price_tot, Invoice_sum, if_cancel)
VALUES (1, '105', '01', '10000001', '体检中心', '6385', '系统管理员', NOW_TEXT, '7', '赵芳', '', '', '', 2, 33, 0, 45, 45, '0');
INSERT INTO fz_ao_invoice_ledger (Invoice_id, item_id, item_name, item_spec, spec_id, in_num, in_unit, buy_price, trade_price, retail_price, gathering_price)
VALUES (1, '1000010001', '血常规', NULL, NULL, 1, '次', 15, 0, 20, 20);
INSERT INTO fz_ao_invoice_ledger (Invoice_id, item_id, item_name, item_spec, spec_id, in_num, in_unit, buy_price, trade_price, retail_price, gathering_price)
VALUES (1, '1000040001', '心电图', NULL, NULL, 1, '次', 18, 0, 25, 25);
UPDATE fz_ao_invoice_max_id SET MAX_id = 1;
-- The order counter goes past the demo orders, so a registered order never takes one of their numbers.
UPDATE fz_med_out_max_id SET MAX_id = 105 WHERE MAX_id < 105;
-- Demo orders written before the cashier's totals existed take them from their lines.
UPDATE fz_med_out SET
    tot_count = (SELECT COUNT(*) FROM fz_med_out_ledger l WHERE l.out_id = fz_med_out.out_id),
    buy_price_tot = (SELECT COALESCE(SUM(l.buy_price * l.in_num), 0) FROM fz_med_out_ledger l WHERE l.out_id = fz_med_out.out_id),
    trade_price_tot = (SELECT COALESCE(SUM(l.trade_price * l.in_num), 0) FROM fz_med_out_ledger l WHERE l.out_id = fz_med_out.out_id),
    retail_price_tot = (SELECT COALESCE(SUM(l.retail_price * l.in_num), 0) FROM fz_med_out_ledger l WHERE l.out_id = fz_med_out.out_id),
    gathering_price_tot = (SELECT COALESCE(SUM(l.gathering_price * l.in_num), 0) FROM fz_med_out_ledger l WHERE l.out_id = fz_med_out.out_id)
WHERE tot_count IS NULL;
