-- A medicine sale that can be returned: three stock rows and sale 1021 (paid at the sale) of three lines
-- drawn from them; the order counter past it.
INSERT INTO fz_med_dep_stock (record_id, depot_id, item_id, item_name, item_spec, buy_st_price, trade_st_price,
                              retail_st_price, buy_price, trade_price, retail_price, retail_unit, retail_base,
                              stock_unit, useful_life, apper_no, drug_factory, stock_num, office_num)
VALUES (1, '01', 'Y0001', '维生素C片', '0.1g*100片', 0.05, 0.06, 0.08, 5, 6, 8, '片', 100, '瓶', '2027-06-30',
        'B20250601', '华北制药', 40, 40);
INSERT INTO fz_med_dep_stock (record_id, depot_id, item_id, item_name, item_spec, buy_st_price, trade_st_price,
                              retail_st_price, buy_price, trade_price, retail_price, retail_unit, retail_base,
                              stock_unit, useful_life, apper_no, drug_factory, stock_num, office_num)
VALUES (2, '01', 'Y0002', '复方甘草片', '100片', 0.03, 0.04, 0.05, 3, 4, 5, '片', 100, '瓶', '2027-03-31',
        'G20250315', '太极集团', 25, 25);
INSERT INTO fz_med_dep_stock (record_id, depot_id, item_id, item_name, item_spec, buy_st_price, trade_st_price,
                              retail_st_price, buy_price, trade_price, retail_price, retail_unit, retail_base,
                              stock_unit, useful_life, apper_no, drug_factory, stock_num, office_num)
VALUES (3, '01', 'Y0003', '医用口罩', '10只', 0.5, 0.6, 1.2, 5, 6, 12, '只', 10, '包', '2028-12-31',
        'K20251120', '稳健医疗', 100, 100);
INSERT INTO fz_med_out (out_id, Info_id, recipe_type, Client_id, Client_Name, Buyer, Deliveryman, dr_precribe_id, dr_precribe,
                        office_prescribe_id, payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time,
                        check_time, remark, tot_count, buy_price_tot, trade_price_tot, retail_price_tot,
                        gathering_price_tot, Invoice_Over, InOut_Tag, money_in)
VALUES ('1021', '33', '01', '01', '市第一机械厂', '赵强', '刘平', '6385', '系统管理员', '10000004', '10000004', '前台',
        '6385', '系统管理员', DAY_TEXT(-10) || ' 10:20:00', DAY_TEXT(-10), '', 6, 26, 32, 46, 46, 1, 0, '1');
INSERT INTO fz_med_out_ledger (out_id, depot_id, item_id, item_name, item_spec, item_type, in_num, in_unit, buy_price,
                               trade_price, retail_price, retail_unit, retail_base, dep_record_id, apper_no,
                               med_factory, appr_no, Useful_life)
VALUES ('1021', '01', 'Y0001', '维生素C片', '0.1g*100片', '药品', 3, '瓶', 5, 6, 8, '片', 100, '1', 'B20250601',
        '华北制药', '', '2027-06-30');
INSERT INTO fz_med_out_ledger (out_id, depot_id, item_id, item_name, item_spec, item_type, in_num, in_unit, buy_price,
                               trade_price, retail_price, retail_unit, retail_base, dep_record_id, apper_no,
                               med_factory, appr_no, Useful_life)
VALUES ('1021', '01', 'Y0002', '复方甘草片', '100片', '药品', 2, '瓶', 3, 4, 5, '片', 100, '2', 'G20250315',
        '太极集团', '', '2027-03-31');
INSERT INTO fz_med_out_ledger (out_id, depot_id, item_id, item_name, item_spec, item_type, in_num, in_unit, buy_price,
                               trade_price, retail_price, retail_unit, retail_base, dep_record_id, apper_no,
                               med_factory, appr_no, Useful_life)
VALUES ('1021', '01', 'Y0003', '医用口罩', '10只', '药品', 1, '包', 5, 6, 12, '只', 10, '3', 'K20251120',
        '稳健医疗', '', '2028-12-31');
UPDATE fz_med_out_max_id SET MAX_id = 1021 WHERE MAX_id < 1021;
