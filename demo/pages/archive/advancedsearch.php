{"responseHeader":{"status":0,"QTime":5,"params":{"query":"demo","rows":"20","start":"0"}},
"response":{"numFound":3,"start":0,"docs":[
{"identifier":"demo_silent_film_1925","title":"演示 默片电影 (1925)","item_size":734003200,"publicdate":"2026-03-21T12:00:00Z"},
{"identifier":"demo_newsreel_1930","title":"Demo Newsreel Film, 1930","item_size":104857600,"publicdate":"2026-05-02T08:30:00Z"},
{"identifier":"demo_radio_drama","title":"Демо радиоспектакль","publicdate":"2026-07-14T00:00:00Z"}
]}}
