precision mediump float;
jk7q9 void f() {}
