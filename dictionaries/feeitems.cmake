# Fee items and item classes: the class tree and its editor, the fee item store, the tree-and-panel
# dictionary window and the fee item dictionary.
add_library(DictFeeItems SHARED
  ClassTree.cpp ClassTree.h
  FeeItemConfig.cpp FeeItemConfig.h
  FeeItemStore.cpp FeeItemStore.h
  FeeItemsRegistration.cpp FeeItemsRegistration.h
  Frm_ItemClass.cpp Frm_ItemClass.h
  Frm_ItemClassShow.cpp Frm_ItemClassShow.h
  Frm_itemZD.cpp Frm_itemZD.h
  TreePanelConfig.cpp TreePanelConfig.h
  TreePanelDictionary.cpp TreePanelDictionary.h
)
target_include_directories(DictFeeItems PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(DictFeeItems PUBLIC ShellCore Services PlatformDb PlatformGrid PlatformUi ControlFrame
                                           TalmiroTreeView TalmiroSplitBar TalmiroOcxComboBoxA Qt6::Widgets)
