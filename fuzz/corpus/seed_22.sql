with t (a, b) as (select codigo, nome from cliente), u as (select a from t where a > :x) select * from u, t where u.a = t.a(+) order by 1
