# Fee items and item classes: the class tree and its editor, the fee item store, the tree-and-panel
# dictionary window and the fee item dictionary.
add_library(DictFeeItems SHARED
  ClassTree.cpp ClassTree.h
  FeeItemConfig.cpp FeeItemConfig.h
  FeeItemStore.cpp FeeItemStore.h
  TreePanelConfig.cpp TreePanelConfig.h
)
target_include_directories(DictFeeItems PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(DictFeeItems PUBLIC PlatformDb Qt6::Core)
