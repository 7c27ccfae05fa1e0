// The closing message of an upload and the texts its rows tell of their claims.
#include "exchange/UploadReport.h"

#include <gtest/gtest.h>

using exchange::UploadCounts;
namespace UploadReport = exchange::UploadReport;

namespace {

// The closing message by what the walk came to.
TEST(UploadCompletion, TellsWhatTheWalkDidAndPromisesOnlyWhatHolds) {
    UploadCounts done;
    done.sent = 2;
    done.skipped = 1;
    // Ids are filled in although this walk was not stopped; the expected text leaves them out, as
    // it names ids for a stopped walk.
    done.sentIds = {"1", "2"};
    UploadCounts unreleased;
    unreleased.failed = 1;
    unreleased.unreleased = 1;
    unreleased.unsentIds = {"3"};
    // Differs from the case before by this flag alone: the 10-minute promise goes and the reset
    // advice comes in its place.
    UploadCounts untimed = unreleased;
    untimed.untimed = true;
    // Nothing failed here, yet a held claim without a time is enough to bring the reset advice.
    UploadCounts held;
    held.skipped = 1;
    held.held = 1;
    held.untimed = true;
    UploadCounts stopped;
    stopped.stopped = true;
    // 25 ids run past what the message lists: it names 1 to 20, then gives the total of 25.
    for (int i = 1; i <= 25; ++i)
        stopped.unsentIds << QString::number(i);
    // Begins with its own line break, so it is appended straight after the counts or the
    // unreleased sentence.
    const QString reset =
        "\r\n本数据库的体检记录缺少上传时间列（Sys_Synchronous_Time），中断的上传不会自动复原：请系统管理员"
        "以数据库所有者的账号登录一次本系统以补上此列，此后中断的上传 10 分钟后可再上传；或将这些体"
        "检的上传标记 Sys_Synchronous 由 2 改回 0。";
    const struct {
        const char* name;
        UploadCounts counts;
        QString text;
    } cases[] = {
        {"done", done, "体检信息[上传]完成！\r\n上传：2  失败：0  跳过：1"},
        {"unreleased", unreleased,
         "体检信息[上传]完成！\r\n上传：0  失败：1  跳过：0\r\n其中 1 条上传失败的体检未能复原上传标记，10 "
         "分钟后方可再上传。"},
        {"unreleased, untimed", untimed,
         "体检信息[上传]完成！\r\n上传：0  失败：1  跳过：0\r\n其中 1 条上传失败的体检未能复原上传标记。" +
             reset},
        {"held, untimed", held, "体检信息[上传]完成！\r\n上传：0  失败：0  跳过：1" + reset},
        {"stopped, many", stopped,
         "体检信息[上传]因窗口关闭而中止！\r\n上传：0  失败：0  "
         "跳过：0\r\n未上传：1、2、3、4、5、6、7、8、9、10、11、12、"
         "13、14、15、16、17、18、19、20 等 25 份"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UploadReport::CompletionText(c.counts), c.text) << c.name;
    // False stands for claims without a time, so neither row text may name a wait.
    EXPECT_EQ(UploadReport::UnreleasedText("x", false), "x；上传标记未能复原");
    EXPECT_EQ(UploadReport::HeldText(false), "上传标记为“正在上传”：另一次上传正在进行，或已中断而未复原");
}

} // namespace
