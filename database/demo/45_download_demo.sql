-- Demo for the worker download: the external system's worker database as a file in the program folder
-- (written when the demo folder is made, a dozen workers changed that day).
INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout, ServerType, DataSource, PortOn, DataName,
                                ServerUserID, ServerPassword, ConnectionSource, SqlString, SqlStringLedger)
VALUES (22, '职业健康平台(文件)', 2, 0, 'access', '', '', 'Workers.db', '', '', '', '', '');
