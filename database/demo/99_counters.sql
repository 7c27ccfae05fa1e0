-- Every counter starts past the numbers the demo's own rows hold, whatever the scripts before set it to:
-- the first registrations, receipts, records and departments of the demo take new numbers at once.
-- A number is a code of digits alone, short enough for a whole number.
UPDATE fz_med_out_max_id SET MAX_id = (SELECT MAX(CAST(out_id AS BIGINT)) FROM fz_med_out
    WHERE out_id <> '' AND RTRIM(out_id, '0123456789') = '' AND LENGTH(out_id) <= 18)
WHERE MAX_id < (SELECT MAX(CAST(out_id AS BIGINT)) FROM fz_med_out
    WHERE out_id <> '' AND RTRIM(out_id, '0123456789') = '' AND LENGTH(out_id) <= 18);
UPDATE fz_ao_info_max_id SET MAX_id = (SELECT MAX(CAST(Info_id AS BIGINT)) FROM fz_ao_info
    WHERE Info_id <> '' AND RTRIM(Info_id, '0123456789') = '' AND LENGTH(Info_id) <= 18)
WHERE MAX_id < (SELECT MAX(CAST(Info_id AS BIGINT)) FROM fz_ao_info
    WHERE Info_id <> '' AND RTRIM(Info_id, '0123456789') = '' AND LENGTH(Info_id) <= 18);
UPDATE fz_ao_invoice_max_id SET MAX_id = (SELECT MAX(Invoice_id) FROM fz_ao_invoice)
WHERE MAX_id < (SELECT MAX(Invoice_id) FROM fz_ao_invoice);
UPDATE fz_ch_CheckTable_Max_Id SET MAX_id = (SELECT MAX(CAST(Check_id AS BIGINT)) FROM fz_ch_CheckTable
    WHERE Check_id <> '' AND RTRIM(Check_id, '0123456789') = '' AND LENGTH(Check_id) <= 18)
WHERE MAX_id < (SELECT MAX(CAST(Check_id AS BIGINT)) FROM fz_ch_CheckTable
    WHERE Check_id <> '' AND RTRIM(Check_id, '0123456789') = '' AND LENGTH(Check_id) <= 18);
-- Department codes are "1" and the number in seven digits.
UPDATE fz_pb_Office_Max_Id SET Max_id = (SELECT MAX(CAST(SUBSTR(office_id, 2) AS BIGINT)) FROM fz_pb_office
    WHERE LENGTH(office_id) BETWEEN 8 AND 18 AND SUBSTR(office_id, 1, 1) = '1'
      AND RTRIM(office_id, '0123456789') = '')
WHERE Max_id < (SELECT MAX(CAST(SUBSTR(office_id, 2) AS BIGINT)) FROM fz_pb_office
    WHERE LENGTH(office_id) BETWEEN 8 AND 18 AND SUBSTR(office_id, 1, 1) = '1'
      AND RTRIM(office_id, '0123456789') = '');
-- The orders' bar codes, where the counter puts no caption before them.
UPDATE fz_pb_Table_MaxId SET MAX_ID = (SELECT MAX(CAST(bar_id AS BIGINT)) FROM fz_med_out
    WHERE bar_id <> '' AND RTRIM(bar_id, '0123456789') = '' AND LENGTH(bar_id) <= 18)
WHERE Table_Name = 'fz_med_out_barId' AND COALESCE(MAX_Caption, '') = ''
  AND MAX_ID < (SELECT MAX(CAST(bar_id AS BIGINT)) FROM fz_med_out
    WHERE bar_id <> '' AND RTRIM(bar_id, '0123456789') = '' AND LENGTH(bar_id) <= 18);
