#pragma once

class QWidget;

namespace services {

// The nine buttons of a list or code-list window's tool strip (添加, 保存, 修改, 取消, 删除, 导出, 查询,
// 打印, 关闭) at their twips places, named as the windows name them; all shown, the caller hides what it
// lacks.
void AddEditStripButtons(QWidget* strip);

} // namespace services
