{{Page Title='Our products'}}
<table>
<tr><th>Product</th><th>Price</th></tr>
{{ForEachRecord Database='Catalogue' Table='Products'}}
<tr><td><a href="{{Link Template='Product' Id='{{Field Name='Id'}}'}}">{{Field Name='Name'}}</a></td><td>{{Field Name='Price'}}</td></tr>
{{EndForEach}}
</table>
{{PageEnd}}
