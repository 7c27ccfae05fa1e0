#pragma once

#include "platform/db/Connection.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace testsession {

// The front-desk user 801 logged in on this desk.
inline void LogIn801(db::Connection& cn) {
    cn.Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name) VALUES ('801', '前台甲')"));
    shell::App().SysManId = QStringLiteral("801");
    shell::App().SysManName = QStringLiteral("前台甲");
}

// Another desk deletes user 801 while this desk stays logged in.
inline void Delete801(db::Connection& cn) {
    cn.Execute(QStringLiteral("DELETE FROM fz_pb_dr WHERE dr_id = '801'"));
}

// A write of the desk whose user is gone: refused with the text that sends the user to log in again.
inline void ExpectRefusedAsDeleted(const std::function<void()>& write) {
    try {
        write();
        ADD_FAILURE() << "stored";
    } catch (const services::SessionUserGone& e) {
        EXPECT_EQ(e.Description,
                  QStringLiteral("当前登录的用户“前台甲（801）”已被删除，这次没有保存任何数据！"
                                 "\n\r请用[退出系统]→[注销]重新登录后再操作。"));
    }
}

} // namespace testsession
