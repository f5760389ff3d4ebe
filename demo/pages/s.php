<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>演示: 搜索结果</title></head><body>
<div class="cse-search-result_content_item_top"><a class="cse-search-result_content_item_top_a" href="http://127.0.0.1:8765/share/1.html?uk=1001&shareid=1" target="_blank">年度报告合集2023.pdf</a></div>
<div class="cse-search-result_content_item_ifame"><p>演示摘要</p></div>
<div class="cse-search-result_content_item_top"><a class="cse-search-result_content_item_top_a" href="http://127.0.0.1:8765/share/2.html?uk=1002&shareid=2" target="_blank">中文教程 Qt6 入门.zip</a></div>
<div class="cse-search-result_content_item_ifame"><p>演示摘要</p></div>
<div class="cse-search-result_content_item_top"><a class="cse-search-result_content_item_top_a" href="http://127.0.0.1:8765/share/4.html?uk=1003&shareid=4" target="_blank">会议纪要.docx</a></div>
<div class="cse-search-result_content_item_ifame"><p>演示摘要</p></div>
<div class="cse-search-result_content_item_top"><a class="cse-search-result_content_item_top_a" href="http://127.0.0.1:8765/share/5.html?uk=1004&shareid=5" target="_blank">README-first.txt</a></div>
<div class="cse-search-result_content_item_ifame"><p>演示摘要</p></div>
</body></html>
