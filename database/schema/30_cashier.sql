-- Cashier: the receipts of charges and refunds.

-- Receipt headers: one per charge ('0', refunded '3') or refund ('1', Invoice_source the refunded number).
-- Invoice_id comes from fz_ao_invoice_max_id, shared by charges and refunds. The settlement columns are
-- never written.
CREATE TABLE fz_ao_invoice (
    UserId           IDENTITY,
    Invoice_id       BIGINT NOT NULL,
    Invoice_source   VARCHAR(20),
    out_id           VARCHAR(20) NOT NULL,
    Invoice_type     VARCHAR(12),
    payout_office_id VARCHAR(12),
    payout_office    VARCHAR(50),
    payout_oper_id   VARCHAR(12),
    payout_oper      VARCHAR(50),
    payout_time      VARCHAR(19),
    info_id          VARCHAR(20),
    Buyer            VARCHAR(20),
    DeliverymanId    VARCHAR(12),
    Deliveryman      VARCHAR(50),
    remark           VARCHAR(200),
    tot_count        NUMERIC(18, 4) NOT NULL,
    buy_price_tot    NUMERIC(18, 4) NOT NULL,
    trade_price_tot  NUMERIC(18, 4) NOT NULL,
    retail_price_tot NUMERIC(18, 4) NOT NULL,
    Invoice_sum      NUMERIC(18, 2) NOT NULL,
    if_cancel        VARCHAR(1) NOT NULL DEFAULT '0',
    if_balance       VARCHAR(1) DEFAULT '0',
    balance_date     VARCHAR(19),
    balanceid        VARCHAR(20)
);
CREATE UNIQUE INDEX ux_ao_invoice_invoice_id ON fz_ao_invoice (Invoice_id);
CREATE INDEX ix_ao_invoice_out_id ON fz_ao_invoice (out_id);
CREATE INDEX ix_ao_invoice_payout_time ON fz_ao_invoice (payout_time);

-- Receipt lines, printed in UserId order (the order the posting inserted them). recipe_id, depot_id,
-- bill_id, retail_unit, retail_base and opper_no are never written.
CREATE TABLE fz_ao_invoice_ledger (
    UserId          IDENTITY,
    Invoice_id      BIGINT NOT NULL,
    recipe_id       VARCHAR(20),
    depot_id        VARCHAR(12),
    bill_id         VARCHAR(20),
    item_id         VARCHAR(20) NOT NULL,
    item_name       VARCHAR(50) NOT NULL,
    item_spec       VARCHAR(50),
    spec_id         VARCHAR(20),
    in_num          NUMERIC(18, 4) NOT NULL,
    in_unit         VARCHAR(10),
    buy_price       NUMERIC(18, 4) NOT NULL,
    trade_price     NUMERIC(18, 4) NOT NULL,
    retail_price    NUMERIC(18, 4) NOT NULL,
    gathering_price NUMERIC(18, 4) NOT NULL,
    retail_unit     VARCHAR(10),
    retail_base     NUMERIC(18, 4),
    opper_no        VARCHAR(20)
);
CREATE INDEX ix_ao_invoice_ledger_invoice_id ON fz_ao_invoice_ledger (Invoice_id);

-- Receipt headers with the name of their charge type; a sub-select, so a charge-type code listed twice
-- never doubles a receipt.
CREATE VIEW fz_ao_view_invoice AS
SELECT i.UserId, i.Invoice_id, i.out_id, i.Invoice_type,
       (SELECT MIN(t.a_name) FROM fz_pb_InvoiceType t WHERE t.a_id = i.Invoice_type) AS Invoice_typeName,
       i.Invoice_source, i.payout_office_id, i.payout_office, i.payout_oper_id, i.payout_oper, i.payout_time,
       i.info_id, i.Buyer, i.DeliverymanId, i.Deliveryman, i.remark, i.tot_count, i.buy_price_tot,
       i.trade_price_tot, i.retail_price_tot, i.Invoice_sum, i.if_balance, i.balance_date, i.balanceid,
       i.if_cancel
FROM fz_ao_invoice i;

CREATE VIEW fz_ao_view_invoice_ledger AS
SELECT UserId, Invoice_id, recipe_id, depot_id, bill_id, item_id, item_name, spec_id, item_spec, buy_price,
       trade_price, retail_price, gathering_price, retail_unit, retail_base, in_unit, in_num, opper_no
FROM fz_ao_invoice_ledger;

-- Receipts for the financial lists: the receipt header with the client organisation of its order (an
-- empty code, never Null, for an order without one or a receipt without an order, so that the lists order
-- alike on every engine) and the receipt number as text. The salesman columns are written back to
-- fz_ao_invoice by UserId.
CREATE VIEW fz_cw_view_invoice_ywy AS
SELECT i.UserId, CAST(i.Invoice_id AS VARCHAR(20)) AS Invoice_id, i.out_id, i.Invoice_type,
       (SELECT MIN(t.a_name) FROM fz_pb_InvoiceType t WHERE t.a_id = i.Invoice_type) AS Invoice_typeName,
       i.Invoice_source, i.payout_office_id, i.payout_office, i.payout_oper_id, i.payout_oper, i.payout_time,
       i.info_id, i.Buyer, i.DeliverymanId, i.Deliveryman, i.remark, i.tot_count, i.buy_price_tot,
       i.trade_price_tot, i.retail_price_tot, i.Invoice_sum, i.if_balance, i.balance_date, i.balanceid,
       i.if_cancel, COALESCE(o.Client_id, '') AS Client_id, o.Client_Name
FROM fz_ao_invoice i
LEFT JOIN fz_med_out o ON o.out_id = i.out_id;
