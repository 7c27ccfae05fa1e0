-- Client organisations; an organisation's code begins with the code of the organisation it belongs to.
-- Two free numbers and the number of persons are plain numbers of any scale.
CREATE TABLE fz_pb_client (
    UserId          IDENTITY,
    factory_id      VARCHAR(12) NOT NULL,
    factory_name    VARCHAR(50),
    input_id        VARCHAR(12),
    py              VARCHAR(20),
    wb              VARCHAR(20),
    UserManage      VARCHAR(12),
    UserManageName  VARCHAR(50),
    UserDate        VARCHAR(19),
    factory_tel     VARCHAR(50),
    factory_fax     VARCHAR(50),
    linkman         VARCHAR(50),
    linkaddr        VARCHAR(100),
    remark          VARCHAR(200),
    Corp_Bank       VARCHAR(100),
    Corp_account    VARCHAR(50),
    Text1           VARCHAR(100),
    Text2           VARCHAR(100),
    Text3           VARCHAR(100),
    Number1         NUMERIC,
    Number2         NUMERIC,
    factory_MoveTel VARCHAR(50),
    UnitProperty    VARCHAR(50),
    BalanceType     VARCHAR(50),
    BagmanId        VARCHAR(12),
    Bagman          VARCHAR(50),
    UnitManNumber   NUMERIC
);
CREATE INDEX ix_client_factory_id ON fz_pb_client (factory_id);

-- Registration and its prints find fee items by their exact code, whatever their class.
CREATE INDEX ix_itemmain_item_id ON fz_pb_itemmain (item_id);

-- The staff the registration offers as salesmen.
CREATE VIEW fz_wo_view_zdworkman_sort AS
SELECT UserId, dr_id, dr_name, office_id, office_name, py, input_id, wb, dr_no, back_dr_no, dr_sort_id,
       dr_sort_name, dr_tech_level_id, dr_tech_level_name, if_poison_right, if_use, dr_right, UserDate,
       UserExponent, UserManage, UserManageName
FROM fz_pb_view_dr_sort;

-- The person archive, one row per examinee; Info_id is given out by fz_ao_info_max_id and stays the
-- number the orders refer to.
CREATE TABLE fz_ao_info (
    UserId           IDENTITY,
    Info_id          VARCHAR(20),
    Client_id        VARCHAR(12),
    Client_Name      VARCHAR(50),
    Buyer            VARCHAR(20),
    CheckSex         VARCHAR(4),
    check_gender_id  VARCHAR(2),
    check_marital_id VARCHAR(2),
    check_marital    VARCHAR(4),
    NL               NUMERIC(10, 2),
    birth_date       VARCHAR(10),
    Gzdw             VARCHAR(50),
    SFZNo            VARCHAR(20),
    DZ               VARCHAR(50),
    Tel              VARCHAR(50),
    MoveTel          VARCHAR(50),
    payout_office_id VARCHAR(12),
    payout_office    VARCHAR(50),
    payout_oper_id   VARCHAR(12),
    payout_oper      VARCHAR(50),
    payout_time      VARCHAR(19),
    Remark           VARCHAR(200)
);
CREATE UNIQUE INDEX ux_ao_info_info_id ON fz_ao_info (Info_id);
CREATE INDEX ix_ao_info_client_id ON fz_ao_info (Client_id CODE_POINT_ORDER);

-- Examination orders and their fee-item lines. out_id holds the order number's digits, of one type in header,
-- lines and the tables that refer to them, and is compared only with bound values of that type; a new order
-- is not yet charged (Invoice_Over 0) and has no examination record (recipe_source '0').
CREATE TABLE fz_med_out (
    UserId           IDENTITY,
    out_id           VARCHAR(20) NOT NULL,
    Info_id          VARCHAR(20),
    bar_id           VARCHAR(20),
    Client_id        VARCHAR(12),
    Client_Name      VARCHAR(50),
    Buyer            VARCHAR(20),
    Deliveryman      VARCHAR(50),
    payout_office_id VARCHAR(12),
    payout_office    VARCHAR(50),
    payout_oper_id   VARCHAR(12),
    payout_oper      VARCHAR(50),
    payout_time      VARCHAR(19),
    remark           VARCHAR(200),
    vip_id              VARCHAR(20),
    recipe_type         VARCHAR(12),
    reg_type            VARCHAR(12),
    check_time          VARCHAR(10),
    tot_count           NUMERIC(18, 4),
    buy_price_tot       NUMERIC(18, 4),
    trade_price_tot     NUMERIC(18, 4),
    retail_price_tot    NUMERIC(18, 4),
    gathering_price_tot NUMERIC(18, 4),
    check_gender_id     VARCHAR(2),
    CheckSex            VARCHAR(4),
    check_marital_id    VARCHAR(2),
    check_marital       VARCHAR(4),
    NL                  NUMERIC(10, 2),
    Gzdw                VARCHAR(50),
    SFZNo               VARCHAR(20),
    DZ                  VARCHAR(50),
    Tel                 VARCHAR(50),
    MoveTel             VARCHAR(50),
    DeliverymanId       VARCHAR(12),
    Spec_id             VARCHAR(12),
    Spec_Name           VARCHAR(50),
    Invoice_Over        INTEGER DEFAULT 0,
    recipe_source       VARCHAR(10) DEFAULT '0',
    recipe_id           VARCHAR(20),
    receipt_id          VARCHAR(20),
    kef_op              VARCHAR(10),
    acct_receivable     NUMERIC(18, 4),
    acct_fact           NUMERIC(18, 4),
    pt_id               VARCHAR(12),
    pt_name             VARCHAR(50),
    pt_type             VARCHAR(10),
    dr_precribe_id      VARCHAR(12),
    dr_precribe         VARCHAR(50),
    office_prescribe_id VARCHAR(12),
    charge_oper         VARCHAR(50),
    charge_time         VARCHAR(19),
    -- 1 marks a sales return (its quantities and totals negative); money_in "0" for a return on account.
    InOut_Tag           INTEGER NOT NULL DEFAULT 0,
    money_in            VARCHAR(2)
);
CREATE UNIQUE INDEX ux_med_out_out_id ON fz_med_out (out_id);
CREATE INDEX ix_med_out_bar_id ON fz_med_out (bar_id);

-- The rising UserId gives the lines back in the order they were registered.
CREATE TABLE fz_med_out_ledger (
    UserId             IDENTITY,
    out_id             VARCHAR(20) NOT NULL,
    recipe_id          VARCHAR(20),
    depot_id           VARCHAR(12),
    item_id            VARCHAR(20) NOT NULL,
    item_name          VARCHAR(50) NOT NULL,
    item_spec          VARCHAR(50),
    spec_id            VARCHAR(12),
    item_type_id       VARCHAR(2),
    item_type          VARCHAR(20),
    buy_price          NUMERIC(18, 4) NOT NULL DEFAULT 0,
    trade_price        NUMERIC(18, 4) NOT NULL DEFAULT 0,
    retail_price       NUMERIC(18, 4),
    gathering_price    NUMERIC(18, 4),
    in_unit            VARCHAR(10) NOT NULL DEFAULT '',
    in_num             NUMERIC(18, 4) NOT NULL DEFAULT 1,
    receipt_id         VARCHAR(20),
    recipe_type        VARCHAR(10),
    kef_op             VARCHAR(10),
    acct_receivable    NUMERIC(18, 4),
    acct_fact          NUMERIC(18, 4),
    pt_id              VARCHAR(12),
    pt_name            VARCHAR(50),
    pt_type            VARCHAR(10),
    reg_type           VARCHAR(10),
    dr_precribe_id     VARCHAR(12),
    dr_precribe        VARCHAR(50),
    office_prescribe_id VARCHAR(12),
    office_prescribe   VARCHAR(50),
    charge_oper_id     VARCHAR(12),
    charge_oper        VARCHAR(50),
    charge_time        VARCHAR(19),
    recipe_source      VARCHAR(10),
    custom_id          VARCHAR(20),
    py                 VARCHAR(20),
    class_id           VARCHAR(33),
    class_name         VARCHAR(50),
    dep_record_id      VARCHAR(20),
    retail_unit        VARCHAR(10),
    retail_base        NUMERIC(18, 4),
    remark             VARCHAR(200),
    -- A return line: the return's number and the copies of the stock row it went back to.
    bill_id            VARCHAR(20),
    buy_st_price       NUMERIC(18, 4),
    trade_st_price     NUMERIC(18, 4),
    retail_st_price    NUMERIC(18, 4),
    apper_no           VARCHAR(30),
    med_factory        VARCHAR(50),
    appr_no            VARCHAR(30),
    Useful_life        VARCHAR(10)
);
CREATE INDEX ix_med_out_ledger_out_id ON fz_med_out_ledger (out_id);

-- One row per line of an order, with the order's person, organisation and payout; item_sp is the fee item's
-- application type (its item_Spec), class_memo its class's remark.
CREATE VIEW fz_med_view_out_ledger_query AS
SELECT l.UserId, l.out_id, l.recipe_id, l.depot_id, l.item_id, l.item_name, l.item_spec, l.spec_id,
       (SELECT MAX(m.item_Spec) FROM fz_pb_itemmain m WHERE m.item_id = l.item_id) AS item_sp,
       -- The registration writes no check type into its lines: a line without one has its fee item's.
       CASE WHEN COALESCE(l.item_type_id, '') = '' AND COALESCE(l.item_type, '') = ''
            THEN (SELECT MAX(m.item_type_id) FROM fz_pb_itemmain m WHERE m.item_id = l.item_id)
            ELSE l.item_type_id END AS item_type_id,
       CASE WHEN COALESCE(l.item_type_id, '') = '' AND COALESCE(l.item_type, '') = ''
            THEN (SELECT MAX(m.item_type) FROM fz_pb_itemmain m WHERE m.item_id = l.item_id)
            ELSE l.item_type END AS item_type,
       l.buy_price, l.trade_price, l.retail_price, l.gathering_price, l.in_unit, l.in_num,
       l.receipt_id, o.recipe_type, l.kef_op, l.acct_receivable, l.acct_fact, l.pt_id, l.pt_name, l.pt_type,
       o.reg_type, l.dr_precribe_id, l.dr_precribe, l.office_prescribe_id, l.office_prescribe,
       l.charge_oper_id, l.charge_oper, l.charge_time, l.recipe_source, o.payout_office_id, o.payout_office,
       o.payout_oper_id, o.payout_oper, o.payout_time, l.custom_id, l.py, l.class_id, l.class_name,
       (SELECT MAX(c.Class_Memo) FROM fz_pb_itemclass c WHERE c.class_id = l.class_id) AS class_memo,
       l.UserId AS record_id, l.dep_record_id, l.retail_unit, l.retail_base, o.Client_id, o.Client_Name,
       o.Buyer, o.Deliveryman, l.remark, l.apper_no, l.Useful_life, l.med_factory, l.appr_no, l.buy_st_price,
       l.trade_st_price, l.retail_st_price, o.check_time,
       (SELECT MIN(s.stdd_name) FROM fz_pb_standard s
        WHERE s.kind_id = 'OutMType' AND s.stdd_id = o.recipe_type) AS stdd_name
FROM fz_med_out_ledger l
LEFT JOIN fz_med_out o ON o.out_id = l.out_id;

-- One row per order with its person and totals, for the registration query and the registration prints.
-- The check type's name comes from a subquery so that a code entered twice never doubles an order.
CREATE VIEW fz_med_view_out_query AS
SELECT o.UserId, o.out_id, o.Info_id, o.bar_id, o.vip_id, o.recipe_type, o.Client_id, o.Client_Name, o.Buyer,
       o.Deliveryman, o.DeliverymanId, o.dr_precribe_id, o.dr_precribe, o.office_prescribe_id, o.tot_count,
       o.buy_price_tot, o.trade_price_tot, o.retail_price_tot, o.gathering_price_tot, o.payout_office_id,
       o.payout_office, o.payout_oper_id, o.payout_oper, o.payout_time, o.check_time, o.remark, o.CheckSex,
       o.NL, o.Gzdw, o.SFZNo, o.DZ, o.Tel, o.MoveTel,
       (SELECT MIN(t.a_name) FROM fz_Pb_CheckType t WHERE t.a_id = o.recipe_type) AS recipe_typeName
FROM fz_med_out o;
CREATE INDEX ix_med_out_payout_time ON fz_med_out (payout_time);
