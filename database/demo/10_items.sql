-- Demo fee items: a small class tree in the demo administrator's area (so that the pickers offer them), the
-- check types, application types and prompt texts, about twenty fee items on the demo departments, and three
-- examination packages made of them.
INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id, py, wb, Class_Memo, Account_No, class_MaxNo)
VALUES ('1', '收费项目', '0', '101', 'SFXM', '', '', 1, 4);
INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id, py, wb, Class_Memo, Account_No, class_MaxNo)
VALUES ('10001', '一般检查', '1', '101', 'YBJC', '', '', 1, 0);
INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id, py, wb, Class_Memo, Account_No, class_MaxNo)
VALUES ('10002', '实验室检查', '1', '101', 'SYSJC', '', '', 1, 2);
INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id, py, wb, Class_Memo, Account_No, class_MaxNo)
VALUES ('100020001', '血液检查', '10002', '101', 'XYJC', '', '', 1, 0);
INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id, py, wb, Class_Memo, Account_No, class_MaxNo)
VALUES ('100020002', '尿液检查', '10002', '101', 'NYJC', '', '', 1, 0);
INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id, py, wb, Class_Memo, Account_No, class_MaxNo)
VALUES ('10003', '影像检查', '1', '101', 'YXJC', '', '', 1, 0);
INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, class_sort_id, py, wb, Class_Memo, Account_No, class_MaxNo)
VALUES ('10004', '功能检查', '1', '101', 'GNJC', '', '', 1, 0);
INSERT INTO fz_pb_itemtype (Item_type_id, Item_type, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('01', '一般检查', 'YBJC', 'YBJC', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemtype (Item_type_id, Item_type, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('02', '化验', 'HY', 'HY', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemtype (Item_type_id, Item_type, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('03', '影像', 'YX', 'YX', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemtype (Item_type_id, Item_type, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('04', '功能', 'GN', 'GN', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemsp (Item_type_id, Item_type, input_id, py, wb, UserDate, UserManage, UserManageName, Item_money, remark)
VALUES ('01', '常规检查申请', 'CGJCSQ', 'CGJCSQ', '', '2026-01-05 09:00:00', '6385', '系统管理员', 0, '');
INSERT INTO fz_pb_itemsp (Item_type_id, Item_type, input_id, py, wb, UserDate, UserManage, UserManageName, Item_money, remark)
VALUES ('02', '检验申请', 'JYSQ', 'JYSQ', '', '2026-01-05 09:00:00', '6385', '系统管理员', 0, '');
INSERT INTO fz_pb_itemsp (Item_type_id, Item_type, input_id, py, wb, UserDate, UserManage, UserManageName, Item_money, remark)
VALUES ('03', '影像检查申请', 'YXJCSQ', 'YXJCSQ', '', '2026-01-05 09:00:00', '6385', '系统管理员', 0, '');
INSERT INTO fz_pb_package (package_id, package_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('01', '空腹', 'KF', 'KF', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_package (package_id, package_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('02', '憋尿', 'BN', 'BN', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_package (package_id, package_name, input_id, py, wb, UserManage, UserManageName, UserDate)
VALUES ('03', '无', 'W', 'W', '', '6385', '系统管理员', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10001', '10000001', '1', '身高体重', 'SGTZ', 'SGTZ', '1', '10000001', '常规检查申请', '01', '一般检查', '无', 2, 5, 5, 1, '无', '0', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10001', '10000002', '2', '血压', 'XY', 'XY', '1', '10000001', '常规检查申请', '01', '一般检查', '无', 2, 5, 5, 1, '无', '0', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10001', '10000003', '3', '内科检查', 'NKJC', 'NKJC', '1', '10000001', '常规检查申请', '01', '一般检查', '无', 5, 10, 10, 1, '无', '0', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10001', '10000004', '4', '外科检查', 'WKJC', 'WKJC', '1', '10000002', '常规检查申请', '01', '一般检查', '无', 5, 10, 10, 1, '无', '0', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10001', '10000005', '5', '眼科检查', 'YKJC', 'YKJC', '1', '10000002', '常规检查申请', '01', '一般检查', '无', 5, 10, 10, 1, '无', '0', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('100020001', '10000006', '6', '血常规', 'XCG', 'XCG', '1', '10000003', '检验申请', '02', '化验', '空腹', 10, 20, 20, 1, '空腹', '1', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('100020001', '10000007', '7', '肝功能', 'GGN', 'GGN', '1', '10000003', '检验申请', '02', '化验', '空腹', 30, 60, 60, 1, '空腹', '1', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('100020001', '10000008', '8', '肾功能', 'SGN', 'SGN', '1', '10000003', '检验申请', '02', '化验', '空腹', 20, 40, 40, 1, '空腹', '1', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('100020001', '10000009', '9', '血脂四项', 'XZSX', 'XZSX', '1', '10000003', '检验申请', '02', '化验', '空腹', 22, 45, 45, 1, '空腹', '1', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('100020001', '10000010', '10', '空腹血糖', 'KFXT', 'KFXT', '1', '10000003', '检验申请', '02', '化验', '空腹', 5, 10, 10, 1, '空腹', '1', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('100020002', '10000011', '11', '尿常规', 'NCG', 'NCG', '1', '10000003', '检验申请', '02', '化验', '无', 7, 15, 15, 1, '无', '0', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10002', '10000012', '12', '乙肝五项', 'YGWX', 'YGWX', '1', '10000003', '检验申请', '02', '化验', '空腹', 40, 80, 80, 1, '空腹', '1', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10003', '10000013', '13', '胸部正位片', 'XBZWP', 'XBZWP', '1', '10000002', '影像检查申请', '03', '影像', '无', 25, 50, 50, 1, '无', '0', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10003', '10000014', '14', '腹部B超', 'FBBC', 'FBBC', '1', '10000002', '影像检查申请', '03', '影像', '空腹', 40, 80, 80, 1, '空腹', '1', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10003', '10000015', '15', '泌尿系B超', 'MNXBC', 'MNXBC', '1', '10000002', '影像检查申请', '03', '影像', '憋尿', 40, 80, 80, 1, '憋尿', '0', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10003', '10000016', '16', '甲状腺B超', 'JZXBC', 'JZXBC', '1', '10000002', '影像检查申请', '03', '影像', '无', 35, 70, 70, 1, '无', '0', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10004', '10000017', '17', '心电图', 'XDT', 'XDT', '1', '10000001', '常规检查申请', '04', '功能', '无', 12, 25, 25, 1, '无', '0', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10004', '10000018', '18', '肺功能', 'FGN', 'FGN', '1', '10000001', '常规检查申请', '04', '功能', '无', 30, 60, 60, 1, '无', '0', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10004', '10000019', '19', '骨密度', 'GMD', 'GMD', '1', '10000002', '常规检查申请', '04', '功能', '无', 30, 60, 60, 1, '无', '0', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemmain (class_id, item_id, user_id, item_name, py, custom_id, log_out, item_office, item_Spec,
                            item_type_id, item_type, retail_unit, buy_price, trade_price, retail_price, retail_base,
                            small_unit, Recipe_med, Item_memo, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('10004', '10000020', '20', '动脉硬化检测', 'DMYHJC', 'DMYHJC', '1', '10000001', '常规检查申请', '04', '功能', '无', 45, 90, 90, 1, '无', '0', '', '6385',
        '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');

-- Three examination packages and their fee items at their prices inside each package.
INSERT INTO fz_pb_itemSpec (Item_type_id, Item_type, input_id, py, wb, remark, UserManage, UserManageName, UserDate, Item_money)
VALUES ('01', '入职体检', 'RZTJ', 'RZTJ', '', '入职必检', '6385', '系统管理员', '2026-01-05 09:00:00', 150);
INSERT INTO fz_pb_itemSpec (Item_type_id, Item_type, input_id, py, wb, remark, UserManage, UserManageName, UserDate, Item_money)
VALUES ('02', '基础体检', 'JCTJ', 'JCTJ', '', NULL, '6385', '系统管理员', '2026-01-05 09:00:00', 200);
INSERT INTO fz_pb_itemSpec (Item_type_id, Item_type, input_id, py, wb, remark, UserManage, UserManageName, UserDate, Item_money)
VALUES ('03', '全面体检', 'QMTJ', 'QMTJ', '', '含影像', '6385', '系统管理员', '2026-01-05 09:00:00', 500);
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('01', '10000001', 5, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('01', '10000002', 5, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('01', '10000003', 10, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('01', '10000006', 20, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('01', '10000011', 15, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('01', '10000013', 50, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('01', '10000017', 25, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('02', '10000001', 5, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('02', '10000002', 5, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('02', '10000003', 10, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('02', '10000004', 10, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('02', '10000006', 20, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('02', '10000007', 60, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('02', '10000008', 40, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('02', '10000011', 15, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('02', '10000017', 25, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000001', 5, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000002', 5, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000003', 10, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000004', 10, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000005', 10, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000006', 20, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000007', 55, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000008', 35, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000009', 40, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000010', 10, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000011', 15, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000012', 70, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000013', 45, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000014', 70, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000016', 60, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000017', 20, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, Reg_date, Up_oper, Up_date)
VALUES ('03', '10000019', 50, '6385', '2026-01-05 09:00:00', '6385', '2026-01-05 09:00:00');
