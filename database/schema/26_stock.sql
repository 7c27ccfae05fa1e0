-- The medicine stock, one row per stock record. A sold line names its stock row in dep_record_id; a sales
-- return adds the returned quantity back to stock_num and office_num.
CREATE TABLE fz_med_dep_stock (
    record_id       BIGINT NOT NULL PRIMARY KEY,
    depot_id        VARCHAR(12),
    item_id         VARCHAR(20) NOT NULL,
    item_name       VARCHAR(50) NOT NULL,
    item_spec       VARCHAR(50),
    buy_st_price    NUMERIC(18, 4),
    trade_st_price  NUMERIC(18, 4),
    retail_st_price NUMERIC(18, 4),
    buy_price       NUMERIC(18, 4),
    trade_price     NUMERIC(18, 4),
    retail_price    NUMERIC(18, 4),
    retail_unit     VARCHAR(10),
    retail_base     NUMERIC(18, 4),
    stock_unit      VARCHAR(10),
    useful_life     VARCHAR(10),
    apper_no        VARCHAR(30),
    drug_factory    VARCHAR(50),
    stock_num       NUMERIC(18, 4) NOT NULL DEFAULT 0,
    office_num      NUMERIC(18, 4) NOT NULL DEFAULT 0
);
