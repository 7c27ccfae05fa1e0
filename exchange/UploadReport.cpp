/*
 * Turns the outcome of an upload walk into the Chinese texts the user reads: a row's note on its
 * claim and the closing message. The functions keep no state and work from UploadCounts or a flag
 * that says whether claims carry a time. That flag decides the wording, since only a timed claim
 * runs out and lets the text promise a wait, which is computed from the claim's lifetime.
 */
#include "exchange/UploadReport.h"

#include "exchange/UploadClaim.h"
#include "platform/http/Cls_MsXmlhttp.h"

namespace exchange {

namespace {

// 600 seconds give 10; the integer division would drop a part of a minute.
QString lifetimeMinutes() {
    return QString::number(UploadClaim::kLifetimeSeconds / 60);
}

// At most this many examination numbers are named in a message; the rest are counted.
constexpr int kNamedMost = 20;

// The number after the names is the total, not the remainder: 25 numbers give the first 20 and
// then 等 25 份.
QString named(const QStringList& ids) {
    if (ids.size() <= kNamedMost) return ids.join(QStringLiteral("、"));
    return ids.mid(0, kNamedMost).join(QStringLiteral("、")) + QStringLiteral(" 等 %1 份").arg(ids.size());
}

} // namespace

namespace UploadReport {

QString UnreleasedText(const QString& failure, bool timed) {
    if (!timed) return failure + QStringLiteral("；上传标记未能复原");
    return failure + QStringLiteral("；上传标记未能复原，") + lifetimeMinutes() +
           QStringLiteral("分钟后方可再上传");
}

QString HeldText(bool timed) {
    if (!timed) return QStringLiteral("上传标记为“正在上传”：另一次上传正在进行，或已中断而未复原");
    return QStringLiteral("上传标记为“正在上传”：另一次上传正在进行；若已中断，") + lifetimeMinutes() +
           QStringLiteral("分钟后可再上传");
}

QString CompletionText(const UploadCounts& c) {
    // The walk leaves its loop at either flag, so at most one of the two is set.
    QString text = c.stopped    ? QStringLiteral("体检信息[上传]因窗口关闭而中止！")
                   : c.timedOut ? QStringLiteral("体检信息[上传]因外部系统没有回复而中止！")
                                : QStringLiteral("体检信息[上传]完成！");
    text += QStringLiteral("\r\n上传：%1  失败：%2  跳过：%3").arg(c.sent).arg(c.failed).arg(c.skipped);
    if (c.timedOut) {
        text += QStringLiteral("  未尝试：%1").arg(c.notTriedIds.size());
        // The limit in milliseconds is rounded up to whole seconds: 1500 gives 2, 30000 gives 30.
        text += QStringLiteral("\r\n外部系统在 %1 秒内没有回复，上传已停止")
                    .arg((http::Cls_MsXmlhttp::ReplyLimitMs() + 999) / 1000);
        if (!c.notTriedIds.isEmpty())
            text += QStringLiteral("，其余 %1 份体检未尝试上传：").arg(c.notTriedIds.size()) +
                    named(c.notTriedIds);
        text += QStringLiteral("。请确认外部系统恢复正常后再点[上传]。");
    }
    if (!c.lostIds.isEmpty())
        text += QStringLiteral("\r\n%1 份体检（%2）发出后外部系统未回复完便断开了连接，仍为未上传；"
                               "下次上传时会先删除外部系统中的这些体检，再整份重传。")
                    .arg(c.lostIds.size())
                    .arg(named(c.lostIds));
    if (c.stopped) {
        if (!c.sentIds.isEmpty()) text += QStringLiteral("\r\n已上传：") + named(c.sentIds);
        if (!c.unsentIds.isEmpty()) text += QStringLiteral("\r\n未上传：") + named(c.unsentIds);
    }
    // The examination a stop cuts short is not counted as failed, so the stopped wording speaks of
    // unsent ones instead.
    if (c.unreleased > 0) {
        text += (c.stopped ? QStringLiteral("\r\n其中 %1 条未上传的体检未能复原上传标记")
                           : QStringLiteral("\r\n其中 %1 条上传失败的体检未能复原上传标记"))
                    .arg(c.unreleased);
        text += c.untimed ? QStringLiteral("。")
                          : QStringLiteral("，%1 分钟后方可再上传。").arg(lifetimeMinutes());
    }
    // Without the claim's time nothing ages: the user learns once what undoes a claim left behind.
    if (c.untimed && (c.unreleased > 0 || c.held > 0))
        text += QStringLiteral(
                    "\r\n本数据库的体检记录缺少上传时间列（Sys_Synchronous_Time），中断的上传不会自动复原："
                    "请系统管理员以数据库所有者的账号登录一次本系统以补上此列，此后中断的上传 %1 "
                    "分钟后可再上传；或将这些体检的上传标记 Sys_Synchronous 由 2 改回 0。")
                    .arg(lifetimeMinutes());
    return text;
}

} // namespace UploadReport

} // namespace exchange
